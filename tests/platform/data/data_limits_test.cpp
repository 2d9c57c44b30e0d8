/*
 * Checks how deep data may nest: brackets in JSON text, children in a scene, and templates and
 * assets that load inside each other. The limit tests build input exactly at a limit, which must
 * load, and one level past it, which must fail with an error naming the place. Input sizes come
 * from the constants but the expected messages spell the numbers out, so a changed limit needs
 * both looked at.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataError.h"
#include "platform/data/DataLimits.h"
#include "platform/data/Json.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/data/TestTypes.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// `levels` objects, each the only child of the one before, as a scene's "objects" or a template's "root".
std::string Chain(int levels, const std::string& innermost = "") {
  // Chain(2) gives {"name": "L1", "children": [{"name": "L2"}]}. The first loop leaves all objects
  // open, so `innermost` lands inside the last one and has to begin with a comma; the second loop
  // closes them from the inside out in number only, the final brace being the outermost.
  std::string text;
  for (int i = 0; i < levels; ++i) text += std::string(i ? ", \"children\": [" : "") + "{\"name\": \"L" + std::to_string(i + 1) + "\"";
  text += innermost;
  for (int i = 0; i < levels; ++i) text += i + 1 < levels ? "}]" : "}";
  return text;
}

/// The error of loading `text` as a JSON document, or empty when it parses.
std::string ParseError(const std::string& text) {
  try {
    ParseJson(text, "nested.json");
  } catch (const DataError& e) {
    return e.what();
  }
  return {};
}

TEST(JsonLimitTest, NestingUpToTheLimitParsesAndOneLevelMoreIsRefusedBeforeItIsBuilt) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_EQ(ParseError(nested(kMaxJsonDepth)), "");
  const std::string refused = ParseError(nested(kMaxJsonDepth + 1));
  // Each array is the first element of the one around it, so the path is a row of zeros.
  EXPECT_NE(refused.find("nested.json: /0/0/0/"), std::string::npos) << refused;
  EXPECT_NE(refused.find("arrays and objects nested deeper than 256 levels"), std::string::npos) << refused;
  // Far deeper text stops at the same place, whatever the mix of arrays and objects.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += i % 2 ? "[" : "{\"a\":";
  // None of these brackets is ever closed, so an error about depth and not about broken JSON shows
  // that parsing stopped on the way down.
  EXPECT_NE(ParseError(deep).find("nested deeper than"), std::string::npos);
}

TEST(JsonLimitTest, EveryFailureOfTheParserNamesTheFileAndThePlace) {
  // Each text goes with a part of its message. Indices count from 0 and lines and columns from 1:
  // a text cut off after "[1, 2," fails at /a/2, and column 29 is where 1e400 begins.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"keys":["money"],"values":[1e400]})", "nested.json: /values/0: number out of range: 1e400 (line 1, column 29)"},
      {"{\"a\": {\"b\": [1,\n 2, -2e308]}}", "nested.json: /a/b/2: number out of range: -2e308 (line 2, column 5)"},
      {R"({"a": [1, 2,)", "nested.json: /a/2: broken JSON: parse error at line 1, column 13"},
      {R"({"a" 1})", "nested.json: /a: broken JSON: parse error at line 1, column 6"},
      {"", "nested.json: /: broken JSON: parse error at line 1, column 1"},
      {"{} x", "nested.json: /: broken JSON"},
      {"\"\xff\"", "broken JSON"},
  };
  for (const auto& c : cases) EXPECT_NE(ParseError(c.text).find(c.says), std::string::npos) << c.text << "\n" << ParseError(c.text);
}

class ObjectLimitTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { datatest::Register(types); }
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("build.json", R"({"scenes": ["scenes/Deep.json"]})");
  }
  /// Loads the scene: it goes live, runs a frame and is unloaded (the walks over the tree do not
  /// overflow either), or the load fails; returns the logged error.
  std::string LoadDeep(const std::string& scene) {
    WriteAsset("scenes/Deep.json", scene);
    // Read on each call and not once in SetUp, as a test may have replaced the engine with Restart
    // in between.
    engine().Scenes().ReadBuildOrder();
    log().Clear();
    Scene* loaded = engine().Scenes().Load(0);
    // The log was cleared just before, so its first entry belongs to this load. A failure that
    // logged nothing gets a text of its own, since an empty result means success.
    if (!loaded) return log().Entries().empty() ? "failed without a message" : log().Entries().front().text;
    Step();
    engine().Scenes().Unload(*loaded);
    return {};
  }
};

TEST_F(ObjectLimitTest, ChildrenUpToTheLimitLoadAndOneLevelMoreIsRefused) {
  EXPECT_EQ(LoadDeep("{\"objects\": [" + Chain(kMaxObjectDepth) + "]}"), "");
  const std::string refused = LoadDeep("{\"objects\": [" + Chain(kMaxObjectDepth + 1) + "]}");
  EXPECT_NE(refused.find("Deep.json: /objects/0/children/0/children/0/"), std::string::npos) << refused;
  EXPECT_NE(refused.find("objects nested deeper than 100 levels"), std::string::npos) << refused;
  // An object level costs two JSON levels, its array and itself, so 101 objects make 203 and meet
  // the object limit first, while 20000 exceed the JSON limit of 256 too. The words searched for
  // occur in both messages.
  EXPECT_NE(LoadDeep("{\"objects\": [" + Chain(20000) + "]}").find("nested deeper than"), std::string::npos);
}

TEST_F(ObjectLimitTest, ATemplatesObjectsCountTowardsTheDepthOfTheTreeItIsPlacedIn) {
  const int height = 60;
  WriteAsset("templates/Tall.json", "{\"root\": " + Chain(height) + "}");
  const std::string instance = ", \"children\": [{\"template\": \"asset:templates/Tall.json\"}]";
  // The instance takes the place of the template's root: 40 levels in the scene and 60 in the
  // template make exactly 100, and one more in the scene makes 101.
  EXPECT_EQ(LoadDeep("{\"objects\": [" + Chain(kMaxObjectDepth - height, instance) + "]}"), "");
  const std::string refused = LoadDeep("{\"objects\": [" + Chain(kMaxObjectDepth - height + 1, instance) + "]}");
  EXPECT_NE(refused.find("/template: with the template's objects the tree is deeper than 100 levels"), std::string::npos)
      << refused;
}

TEST_F(ObjectLimitTest, TemplatesAndAssetsLoadInsideEachOtherUpToTheLimit) {
  // Template i places template i + 1; the last one refers to a chain of data assets.
  auto writeChain = [&](int templates, int assets) {
    for (int i = 1; i <= templates; ++i) {
      const std::string inside = i < templates ? "\"children\": [{\"template\": \"asset:templates/T" + std::to_string(i + 1) + ".json\"}]"
                                               : "\"components\": [{\"type\": \"Holder\", \"fields\": {\"settings\": \"asset:data/A1.json\"}}]";
      WriteAsset("templates/T" + std::to_string(i) + ".json", "{\"root\": {\"name\": \"T\", " + inside + "}}");
    }
    for (int i = 1; i <= assets; ++i)
      WriteAsset("data/A" + std::to_string(i) + ".json",
                 "{\"type\": \"Settings\", \"fields\": {\"speed\": " + std::to_string(i) +
                     (i < assets ? ", \"next\": \"asset:data/A" + std::to_string(i + 1) + ".json\"" : std::string()) + "}}");
  };
  const std::string scene = R"({"objects": [{"template": "asset:templates/T1.json"}]})";
  // 16 templates and 16 assets make 32, exactly the limit; the scene file itself does not count.
  writeChain(kMaxLoadDepth / 2, kMaxLoadDepth / 2);
  EXPECT_EQ(LoadDeep(scene), "");
  Restart();  // a new asset database: every file is read again
  // One more asset makes 33, and the error names A17.json, the first file past the limit.
  writeChain(kMaxLoadDepth / 2, kMaxLoadDepth / 2 + 1);
  const std::string refused = LoadDeep(scene);
  EXPECT_NE(refused.find("A17.json: /: templates and data assets load inside each other more than 32 deep"),
            std::string::npos)
      << refused;
}

}  // namespace
