#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Vantelo/Pools/PickablePoolerSO.h"
#include "app/Game.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The numbers of every type the game's data can name, against the ranges their fields declare.
class DataRangesTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { app::RegisterAllTypes(types); }

  /// A document of `type` that sets only `field`, to `value`, and the JSON path of that value.
  static std::pair<Json, std::string> DocumentSetting(const TypeInfo& type, const NumberField& field,
                                                      double value) {
    Json number = field.integer ? Json(static_cast<long long>(value)) : Json(value);
    Json v = number;
    if (field.components > 1) v = Json(std::vector<Json>(static_cast<std::size_t>(field.components), number));
    std::string path;
    for (auto step = field.path.rbegin(); step != field.path.rend(); ++step)
      v = step->empty() ? Json::array({v}) : Json{{*step, v}};
    for (const std::string& step : field.path) path += "/" + (step.empty() ? "0" : step);
    if (field.components > 1) path += "/0";  // the first number of the vector is the first refused
    Json entry{{"type", type.name}, {"fields", v}};
    if (!type.isComponent) return {entry, "/fields" + path};
    return {Json{{"objects", Json::array({Json{{"components", Json::array({entry})}}})}},
            "/objects/0/components/0/fields" + path};
  }

  /// Empty when the data checks out; else the loader's message.
  std::string Check(const Json& doc) {
    try {
      engine().Assets().CheckDocument("Probe.json", doc);
    } catch (const DataError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(DataRangesTest, EveryNumberTheDataSetsDeclaresItsRange) {
  std::string unbounded;
  for (const TypeInfo* type : engine().Types().All())
    for (const NumberField& field : type->numberFields())
      if (!field.range) unbounded += "\n  " + type->name + "." + field.Name();
  EXPECT_EQ(unbounded, "") << "numbers without a range";
}

// Each end of every range is taken, and a step past it is refused naming the file and the place.
TEST_F(DataRangesTest, TheEndsOfEveryRangeAreTakenAndWhatLiesBeyondIsRefused) {
  int checked = 0;
  for (const TypeInfo* type : engine().Types().All()) {
    for (const NumberField& field : type->numberFields()) {
      if (!field.range) continue;
      const Range r = *field.range;
      const std::string what = type->name + "." + field.Name() + " (" + r.Text() + ")";
      const double step = field.integer ? 1 : std::max(1e-3, std::abs(r.max) * 1e-6);
      for (const double inside : {r.min, r.max})
        EXPECT_EQ(Check(DocumentSetting(*type, field, inside).first), "") << what << " at " << inside;
      for (const double outside : {r.min - step, r.max + step}) {
        const auto [doc, path] = DocumentSetting(*type, field, outside);
        const std::string message = Check(doc);
        EXPECT_NE(message.find("Probe.json: " + path + ": "), std::string::npos)
            << what << " at " << outside << ": " << message;
        EXPECT_NE(message.find("out of range"), std::string::npos)
            << what << " at " << outside << ": " << message;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

/// docs/data-format.md's table of ranges: type name to the "`field` MIN to MAX" items of its rows.
std::map<std::string, std::set<std::string>> DocumentedRanges() {
  std::ifstream in(std::string(HF_SOURCE_DIR) + "/docs/data-format.md");
  std::map<std::string, std::set<std::string>> ranges;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Ranges";
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    const std::size_t split = line.find(" | ", 2);
    const std::string types = line.substr(2, split - 2),
                      items = line.substr(split + 3, line.rfind(" |") - split - 3);
    std::set<std::string> listed;
    for (std::size_t at = 0; at < items.size();) {
      const std::size_t end = std::min(items.find(", `", at), items.size());
      listed.insert(items.substr(at, end - at));
      at = end + 2;
    }
    for (std::size_t at = 0; (at = types.find('`', at)) != std::string::npos;) {
      const std::size_t close = types.find('`', at + 1);
      ranges[types.substr(at + 1, close - at - 1)].insert(listed.begin(), listed.end());
      at = close + 1;
    }
  }
  return ranges;
}

TEST_F(DataRangesTest, TheDataFormatListsEveryRange) {
  std::map<std::string, std::set<std::string>> declared;
  const auto documented = DocumentedRanges();
  for (const TypeInfo* type : engine().Types().All()) {
    std::string row;  // in the order the fields are declared
    for (const NumberField& field : type->numberFields()) {
      if (!field.range) continue;
      const std::string item = "`" + field.Name() + "` " + field.range->Text();
      declared[type->name].insert(item);
      row += (row.empty() ? "" : ", ") + item;
    }
    if (row.empty()) continue;
    EXPECT_EQ(documented.count(type->name) ? documented.at(type->name) : std::set<std::string>{},
              declared[type->name])
        << "docs/data-format.md, \"Ranges\": the row of " << type->name << " should read\n| `" << type->name
        << "` | " << row << " |";
  }
  for (const auto& [type, items] : documented)
    EXPECT_TRUE(declared.count(type)) << type << " declares no range";
}

// A pool whose size is negative made every start hang (its prewarm clamped to a maximum below its
// minimum); a level generator's tile count had no limit. Both are refused, naming the file and the place.
TEST_F(DataRangesTest, ABrokenPoolOrLevelLengthIsRefusedWithTheFileAndPlace) {
  WriteAsset("data/Pool.json",
             R"({"type": "PickablePoolerSO", "fields": {"_maxSize": -5, "_prewarmCount": 3}})");
  WriteAsset("build.json", R"({"scenes": ["scenes/Level.json"]})");
  WriteAsset("scenes/Level.json", R"({"objects": [{"components": [{"type": "LevelGenerationTrigger",
                                      "fields": {"_tileLength": 100000000}}]}]})");
  Restart();  // reads the build
  try {
    engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/Pool.json");
    ADD_FAILURE() << "a negative pool size was taken";
  } catch (const DataError& e) {
    EXPECT_NE(
        std::string(e.what()).find("data/Pool.json: /fields/_maxSize: integer -5 out of range: 0 to 10000"),
        std::string::npos)
        << e.what();
  }
  EXPECT_EQ(engine().Scenes().Load("Level"), nullptr);
  ASSERT_EQ(engine().Scenes().LoadFailures().size(), 1u);
  const std::string& failure = engine().Scenes().LoadFailures()[0];
  EXPECT_NE(
      failure.find("scenes/Level.json: /objects/0/components/0/fields/_tileLength: integer 100000000 out of "
                   "range: 0 to 1000"),
      std::string::npos)
      << failure;
}

}  // namespace
