/*
 * Checks when a LevelLoader records its level and what its hand-over to the next level does. The
 * fixture writes a small build as JSON assets, loads the boot scene and then LevelA, and runs one
 * frame before it asks for LevelLoader::Instance(). One test goes through pause, resume and quit
 * and reads the recorded index back from the preferences. The other fills two pools, calls
 * NextScene() and looks at the pools, the save file and the loaded scenes in turn.
 */
#include <gtest/gtest.h>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/Pools/TextPoolerSO.h"
#include "helicopter_factory/Levels/LevelLoader.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// A build of a boot scene and two levels; the first level's loader hands over to build index 2 and
/// empties an item pool and a text pool on the way. The level keeps the money in the save file.
class LevelLoaderTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    WriteAsset("templates/Item.json", R"({"root": {"name": "Item", "components": [{"type": "Pickable"}]}})");
    WriteAsset("templates/Label.json", R"({"root": {"name": "Label", "components": [{"type": "Text"}]}})");
    WriteAsset("data/Items.json", R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 8, "_behaviour": "asset:templates/Item.json"}})");
    WriteAsset("data/Labels.json", R"({"type": "TextPoolerSO", "fields": {"_maxSize": 8, "_behaviour": "asset:templates/Label.json"}})");
    // The position in this list is the build index: Boot is 0, LevelA 1 and LevelB 2. The loader's
    // levelToLoad of 2 therefore means LevelB, and LevelA is recorded as 1.
    WriteAsset("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/LevelA.json", "scenes/LevelB.json"]})");
    WriteAsset("scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
    WriteAsset("scenes/LevelA.json", R"({"objects": [
      {"name": "Loader", "components": [{"type": "LevelLoader", "fields": {"pickablePoolerSo": ["asset:data/Items.json"],
        "TextPoolerSo": "asset:data/Labels.json", "LevelName": "LevelA", "levelToLoad": 2}}]},
      {"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": ["asset:data/Money.json"]}}]}]})");
    WriteAsset("scenes/LevelB.json", R"({"objects": [{"name": "Second yard"}]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    ASSERT_NE(engine().Scenes().Load(1), nullptr);
    Step();
    loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
  }
  // The default of -1 cannot be mistaken for a build index, so it shows that nothing has been
  // recorded yet.
  int Saved() { return engine().Prefs().GetInt("SavedScene", -1); }

  LevelLoader* loader = nullptr;
};

TEST_F(LevelLoaderTest, PauseResumeAndQuitEachRecordThisLevelForTheNextStart) {
  EXPECT_EQ(Saved(), -1);
  engine().SetPaused(true);
  EXPECT_EQ(Saved(), 1);
  // Overwrites the 1 left by the pause. Without this the check after the resume would pass even if
  // resuming wrote nothing; the same is done again before the quit.
  engine().Prefs().SetInt("SavedScene", 7);
  engine().SetPaused(false);
  EXPECT_EQ(Saved(), 1);
  engine().Prefs().SetInt("SavedScene", 7);
  engine().Quit();
  EXPECT_EQ(Saved(), 1);
}

TEST_F(LevelLoaderTest, TheHandOverSavesEmptiesThePoolsAndSwapsTheLevelsTogether) {
  auto* items = engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/Items.json");
  auto* labels = engine().Assets().LoadAsset<Vantelo::Pools::TextPoolerSO>("data/Labels.json");
  // An item taken and put back stays queued in its pool, which gives the hand-over something to
  // empty.
  items->PutBackToPool(items->TakeFromPool());
  labels->PutBackToPool(labels->TakeFromPool());
  ASSERT_EQ(items->QueuedCount(), 1u);
  engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json")->SetRuntimeValue(4200);

  loader->NextScene();
  EXPECT_EQ(items->QueuedCount(), 0u);
  EXPECT_EQ(labels->QueuedCount(), 0u);
  // Saved before the next level's save manager could restore an older file.
  EXPECT_EQ(Files::ReadAllText(DataDir() / "gamedata.json").value_or(""), R"({"keys":["money"],"values":[4200]})");
  // The swap is spread over frames: LevelA is gone after this step, and LevelB is looked for after
  // one more.
  Step();
  EXPECT_EQ(engine().Scenes().SceneByName("LevelA"), nullptr);
  Step();
  EXPECT_NE(engine().Scenes().SceneByName("LevelB"), nullptr);
  EXPECT_NE(engine().Find("Second yard"), nullptr);
  EXPECT_EQ(Saved(), -1) << "written at pause and quit, not at the hand-over";
}

}  // namespace
