/*
 * Drives the pause menu with simulated keys and taps and follows the effects into the time scale,
 * the audio, the preferences and the saved progress. Open loads the yard and fetches its menu, so
 * it has to run again after a Restart, and a save file meant for the yard has to be written before
 * it. Progress and the sound setting live in different stores, which is why a reset can clear one
 * and keep the other.
 */
#include <gtest/gtest.h>

#include "Base/Scripts/Systems/UI/PauseMenu.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The pause menu in the first yard, through its data: opened by Escape or by leaving the game, the
/// game standing still behind it; the sound switch, kept; the reset, asked for first.
class PauseMenuTest : public YardFixture {
 protected:
  void Open() {
    OpenLevel();
    Step();
    menu = engine().FindObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
  }
  // Press and release each get a frame, so the game sees the key go down and come up again before
  // the caller checks anything.
  void Key(KeyCode key) {
    engine().Keyboard().Press(key);
    Step();
    engine().Keyboard().Release(key);
    Step();
  }
  Vantelo::DataAssets::SaveableRuntimeIntVariable* Saved(const char* file) {
    return engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>(file);
  }
  // Belongs to the yard that Open loaded. Once a reset has replaced that yard, the pointer serves
  // only to tell the new menu from the old and must not be dereferenced.
  PauseMenu* menu = nullptr;
};

TEST_F(PauseMenuTest, EscapeOrLeavingTheGameOpensItAndTheGameStandsStillUntilResumed) {
  Open();
  EXPECT_TRUE(engine().Keyboard().EscapeHandled()) << "Escape is the menu's, not the window's";
  EXPECT_FALSE(menu->IsOpen());
  Key(KeyCode::Escape);
  ASSERT_TRUE(menu->IsOpen());
  // A drag moves nothing while it is open.
  const Vec3 at = Here();
  pointer->Press({300, 100});
  Step();
  pointer->MoveTo({300, 150});
  // Thirty frames with the pointer held 50 pixels from where it was pressed, so a worker still
  // taking input would have time to move.
  Step(30);
  pointer->Release();
  Step();
  EXPECT_EQ(Here(), at);
  Key(KeyCode::Escape);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(engine().TimeScale(), 1);

  // A pause that code asks for (to save) opens nothing; the player leaving does.
  engine().SetPaused(true);
  engine().SetPaused(false);
  EXPECT_FALSE(menu->IsOpen());
  engine().LoseFocus();
  EXPECT_TRUE(menu->IsOpen());
  Tap("Resume Button");
  EXPECT_FALSE(menu->IsOpen());
  Walk({1, 0}, 1);
  EXPECT_GT(Here().x, at.x + 0.5f) << "the worker walks again";
}

TEST_F(PauseMenuTest, TheSoundSwitchMutesEverySourceAndIsKeptForTheNextRun) {
  Open();
  EXPECT_FALSE(engine().Audio().Muted());
  Key(KeyCode::Escape);
  Tap("Sound Button");
  EXPECT_TRUE(engine().Audio().Muted());
  const Text* label =
      engine().Find("Sound Button")->transform().FindChild("Label")->gameObject().GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "SOUND: OFF");
  // The default of -1 tells a stored 0 from a setting that was never written.
  EXPECT_EQ(engine().Prefs().GetInt("SoundStatus", -1), 0);
  Key(KeyCode::Escape);
  Key(KeyCode::M);
  EXPECT_FALSE(engine().Audio().Muted()) << "M switches it back, menu or not";
  // Muted again before quitting: the first run began unmuted, so only a muted start after the
  // restart shows that the setting was kept.
  Key(KeyCode::M);
  engine().Quit();
  Restart();
  Open();
  EXPECT_TRUE(engine().Audio().Muted()) << "kept";
}

TEST_F(PauseMenuTest, ResetAsksFirstThenStartsTheYardOverKeepingTheSoundSetting) {
  ASSERT_TRUE(Files::WriteAllText(
      DataDir() / "gamedata.json",
      R"({"keys":["money","engineerSpeedLvl","newAreaUnlock","tutorialStep"],"values":[5000,3,30,18]})"));
  Open();
  auto* movement =
      engine().Assets().LoadAsset<Vantelo::DataAssets::MovementDataSO>("data/WorkerMovement.json");
  // These checks prove the save was taken up, so the values after the reset are real changes:
  // money 5000 to 0, speed 4.6 at level 3 to 4.0 at level 1.
  EXPECT_EQ(Saved("data/Money.json")->RuntimeValue(), 5000);
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.6f);
  EXPECT_TRUE(engine().FindObjectOfType<TutorialTargetUpdater>(true)->Finished());
  Key(KeyCode::M);  // sound off, which the reset keeps

  Key(KeyCode::Escape);
  Tap("Reset Button");
  ASSERT_NE(engine().Find("Confirmation"), nullptr) << "asked first";
  Tap("Cancel Button");
  EXPECT_EQ(engine().Find("Confirmation"), nullptr);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(Saved("data/Money.json")->RuntimeValue(), 5000);

  Tap("Reset Button");
  Tap("Confirm Button");
  // The menu goes with its yard, and a new one comes with the yard opened again.
  ASSERT_GT(
      RunUntil([&] { return engine().FindObjectOfType<PauseMenu>() != menu && engine().Find("Worker"); }, 3),
      0)
      << "the yard opens again";
  // Between the yards there may be no menu at all, and null also differs from the old pointer;
  // that is why the wait above asks for the worker as well.
  Step(2);
  EXPECT_EQ(Saved("data/Money.json")->RuntimeValue(), 0);
  EXPECT_EQ(Saved("data/upgrades/EngineerSpeedLvl.json")->RuntimeValue(), 1);
  EXPECT_EQ(Saved("data/NewAreaUnlock.json")->RuntimeValue(), 0);
  // Read through the pointer fetched before the reset, so the movement asset itself must have been
  // set back.
  EXPECT_FLOAT_EQ(movement->SideMoveSpeed, 4.0f);
  auto* guide = engine().FindObjectOfType<TutorialTargetUpdater>(true);
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(guide->Finished());
  EXPECT_EQ(guide->currentTutorialIndex, 0);
  EXPECT_EQ(engine().FindObjectOfType<UpgradeArea>()->EngineerSpeedLvl(), 1);
  // The progress file is gone, while the sound setting below survives in the preferences.
  EXPECT_FALSE(Files::Exists(DataDir() / "gamedata.json"));
  EXPECT_EQ(engine().Prefs().GetInt("SoundStatus", -1), 0);
  EXPECT_TRUE(engine().Audio().Muted());
  EXPECT_EQ(engine().TimeScale(), 1);
  // Looked up anew, since the menu field still points at the old yard's.
  EXPECT_FALSE(engine().FindObjectOfType<PauseMenu>()->IsOpen());
}

}  // namespace
