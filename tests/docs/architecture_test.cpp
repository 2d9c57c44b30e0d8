/*
 * Holds the source tree to the layer tables of docs/architecture.md, then tries the same checks on
 * a small made-up tree. In each test the rules are read first, and the include and friend checks
 * then run against them. Violations in the real tree become test failures at the offending file
 * and line, while those in the made-up tree are compared with a table of expected ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/docs/LayerRules.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using layer_rules::Violation;

namespace {

// Each failure is non-fatal, so one run lists every violation. The location carries the path
// joined to the root, the message the shorter relative one.
void Report(const fs::path& root, const std::vector<Violation>& violations) {
  for (const auto& v : violations) {
    const std::string file = (root / v.file).string();
    ADD_FAILURE_AT(file.c_str(), v.line) << v.file << ":" << v.line << ": " << v.what;
  }
}

TEST(LayerRuleTest, EveryIncludeStaysWithinWhatItsFolderMayUse) {
  const fs::path root = HF_SOURCE_DIR;
  std::vector<Violation> faults;
  const auto rules = layer_rules::ReadRules(root, "docs/architecture.md", faults);
  // Comes before the assertion, which ends the test, so that faults in the tables are shown even
  // when too few rows were read.
  Report(root, faults);
  ASSERT_GT(rules.buildsOn.size(), 10u) << "the layer table was not found";
  Report(root, layer_rules::CheckIncludes(root, rules));
}

TEST(LayerRuleTest, NoFriendNamesAClassOfALayerAbove) {
  const fs::path root = HF_SOURCE_DIR;
  std::vector<Violation> faults;
  const auto rules = layer_rules::ReadRules(root, "docs/architecture.md", faults);
  ASSERT_GT(rules.buildsOn.size(), 10u) << "the layer table was not found";
  Report(root, layer_rules::CheckFriends(root, rules));
}

/// A small tree with one fault of each kind the check must catch.
TEST(LayerRuleTest, NamesTheFileAndLineOfEveryBrokenRule) {
  testing_support::TempDir dir;
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((dir.Path() / path).parent_path());
    std::ofstream(dir.Path() / path) << text;
  };
  write("docs/architecture.md", R"(# Architecture
## Layers
| folder | builds on |
|---|---|
| `platform/core` | |
| `platform/scene` | `platform/core` |
| `platform` | `platform/scene` |
| `Vantelo` | `platform` |
| `Base` | `Vantelo` |
| `app` | `game` |
| `game` | `app` |
| `tests/support` | `platform` |

| outside library | headers | only in |
|---|---|---|
| SDL2 | `SDL` | `platform/backend` |

## Next
| `ignored` | `platform/core` |
)");
  write("platform/core/Math.h",
        "#pragma once\n#include <cmath>\n#include \"platform/core/Ref.h\"\n#include \"Vantelo/Mover.h\"\nstruct Math {};\n");
  // Friends: one of a layer above (refused), one of the same folder, one of no folder of ours.
  write("platform/core/Ref.h",
        "#pragma once\nclass Ref {\n  friend class Vantelo::Mover;\n  friend struct Math;\n  friend class std::hash;\n};\n");
  // A friend of a folder below, and a class of the same name as one above defined here too.
  write("platform/scene/Scene.cpp",
        "#include \"platform/core/Math.h\"\n#include \"tests/support/Fixture.h\"\nclass Scene {\n  friend struct Math;\n  "
        "friend class Helper;\n};\nclass Helper final : public Scene {};\n");
  write("platform/newthing/Thing.cpp", "#include \"platform/core/Math.h\"\n");
  write("platform/Types.cpp", "#include \"platform/scene/Scene.h\"\n#include \"platform/other/X.h\"\n");
  write("Vantelo/Pickables/Mover.cpp", "#include <SDL.h>\n#include \"platform/Types.h\"\nclass Mover : public Scene {\n};\n");
  // Shares its name with the class in Scene.cpp, so the friend declaration there must not be
  // reported.
  write("Vantelo/Helper.h", "#pragma once\nstruct Helper {};\n");
  write("publisher/Start.cpp", "#include \"platform/core/Math.h\"\n");
  write("tests/support/Fixture.h", "#include \"platform/scene/Scene.h\"\n");
  write("tests/platform/core/math_test.cpp",
        "#include <gtest/gtest.h>\n#include \"tests/support/Fixture.h\"\n#include \"Vantelo/Mover.h\"\n");
  // Vantelo reaches platform/core through platform and platform/scene, so the first include is
  // allowed; Base builds on Vantelo, so the second is not. Neither header is written to this tree.
  write("tests/Vantelo/mover_test.cpp", "#include \"tests/platform/core/Helper.h\"\n#include \"tests/Base/Helper.h\"\n");

  std::vector<Violation> faults;
  const auto rules = layer_rules::ReadRules(dir.Path(), "docs/architecture.md", faults);
  auto violations = layer_rules::CheckIncludes(dir.Path(), rules);
  const auto friends = layer_rules::CheckFriends(dir.Path(), rules);
  violations.insert(violations.end(), friends.begin(), friends.end());
  violations.insert(violations.end(), faults.begin(), faults.end());

  const struct {
    const char* file;
    int line;
    const char* says;
  } expected[] = {
      {"docs/architecture.md", 10, "a cycle: app builds on game"},
      {"docs/architecture.md", 11, "a cycle: game builds on app"},
      {"platform/core/Math.h", 4, "\"Vantelo/Mover.h\": Vantelo is not below platform/core"},
      {"platform/scene/Scene.cpp", 2, "\"tests/support/Fixture.h\": tests/support is not below platform/scene"},
      {"platform/newthing/Thing.cpp", 0, "folder platform/newthing has no row"},
      {"publisher/Start.cpp", 0, "lies in no folder of the layer table"},
      {"platform/Types.cpp", 2, "folder platform/other has no row"},
      {"Vantelo/Pickables/Mover.cpp", 1, "<SDL.h>: SDL2 is used only in platform/backend"},
      {"tests/platform/core/math_test.cpp", 3, "Vantelo is not below platform/core"},
      {"tests/Vantelo/mover_test.cpp", 2, "a test helper of Base"},
      {"platform/core/Ref.h", 3, "friend Mover: a class of Vantelo, which is not below platform/core"},
  };
  // File and line must match exactly, the text only in part. This loop finds expected violations
  // that are missing, the next one finds violations nobody expected; a violation reported twice
  // would pass both.
  for (const auto& e : expected) {
    const bool named = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
      return v.file == e.file && v.line == e.line && v.what.find(e.says) != std::string::npos;
    });
    EXPECT_TRUE(named) << "missing: " << e.file << ":" << e.line << ": " << e.says;
  }
  for (const auto& v : violations) {
    const bool wanted = std::any_of(std::begin(expected), std::end(expected), [&](const auto& e) {
      return v.file == e.file && v.line == e.line && v.what.find(e.says) != std::string::npos;
    });
    EXPECT_TRUE(wanted) << "unexpected: " << v.file << ":" << v.line << ": " << v.what;
  }
}

}  // namespace
