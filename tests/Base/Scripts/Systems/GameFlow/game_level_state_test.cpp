/*
 * Covers the saved level index, moving between levels, and the start, finish and result events of
 * a game and its stages. The tests boot a small build with three levels, call the level and game
 * managers, and compare the recorded events, the stored index and the loaded scenes. The index
 * lives in the preferences under "LastLevel", which the tests also write directly to set up a
 * case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;
using testing_support::Recorder;

namespace {

class GameLevelStateTest : public testing_support::TemplateFixture {};

// These strings name saved values, so changing one would leave whatever was stored under the old
// name unread. Two constants share "Coin" and therefore one stored number.
TEST(PlayerPrefKeysTest, TheKeyStringsAndTheSharedCoinKey) {
  const std::vector<std::pair<const char*, const char*>> keys = {
      {PlayerPrefKeys::LastLevel, "LastLevel"},
      {PlayerPrefKeys::FakeLevel, "FakeLevel"},
      {PlayerPrefKeys::Coin, "Coin"},
      {PlayerPrefKeys::UserPurchase, "Coin"},
      {PlayerPrefKeys::UserID, "UserID"},
      {PlayerPrefKeys::LoginCount, "LoginCount"},
      {PlayerPrefKeys::InterstitialWatchCount, "InterstitialWatchCount"},
      {PlayerPrefKeys::InterstitialClickCount, "InterstitialClickCount"},
      {PlayerPrefKeys::RewardedWatchCount, "RewardedWatchCount"},
      {PlayerPrefKeys::RewardAmount, "RewardAmount"},
      {PlayerPrefKeys::SoundStatus, "SoundStatus"},
  };
  for (const auto& [key, text] : keys) EXPECT_STREQ(key, text);
  KeyValueStore store("");
  store.SetInt(PlayerPrefKeys::UserPurchase, 7);
  EXPECT_EQ(store.GetInt(PlayerPrefKeys::Coin, 0), 7);
}

TEST_F(GameLevelStateTest, TheStoredLevelIndexAlwaysNamesALevel) {
  Boot();
  // With three levels only 0 to 2 are valid, and anything else reads as 0. The value is neither
  // clamped nor wrapped: 7 would give 2 if clamped and 1 if taken modulo 3.
  const struct {
    std::optional<int> stored;
    int index;
  } cases[] = {{std::nullopt, 0}, {0, 0}, {2, 2}, {3, 0}, {7, 0}, {-3, 0}};
  for (const auto& c : cases) {
    // Removes the previous case's value, without which the case with nothing stored would read an
    // old one.
    Prefs().DeleteKey("LastLevel");
    if (c.stored) Prefs().SetInt("LastLevel", *c.stored);
    EXPECT_EQ(levels->LevelIndex(), c.index) << c.stored.value_or(-99);
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    // Index 2 gives 'A' + 2 = 'C', hence "LevelC".
    EXPECT_EQ(levels->CurrentLevel()->LoadLevelID, std::string("Level") + char('A' + c.index));
    EXPECT_EQ(levels->CurrentLevel()->levelData.Get(), levels->LevelData.Get());
  }
  levels->SetLevelIndex(7);  // written as given
  EXPECT_EQ(Prefs().GetInt("LastLevel", 0), 7);
}

TEST_F(GameLevelStateTest, NextAndPreviousWrapAroundTheListAndFinishTheLevelFirst) {
  Boot();
  Recorder events;
  levels->OnLevelFinish.AddListener([&] { events.Add("finish"); });
  // Records the index as it stands when loading starts, which shows that the new index is stored
  // before the load and not after it.
  scenes->OnSceneStartedLoading.AddListener([&] { events.Add("loading " + std::to_string(Prefs().GetInt("LastLevel", -1))); });

  // 2 is the last index, so the next level wraps to 0; stepping back from 0 then wraps to 2 again.
  Prefs().SetInt("LastLevel", 2);
  levels->StartLevel();
  LoadAndWait(&LevelManager::LoadNextLevel);
  EXPECT_EQ(Prefs().GetInt("LastLevel", -1), 0);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelA"}));
  EXPECT_FALSE(levels->IsLevelStarted());

  LoadAndWait(&LevelManager::LoadPreviousLevel);
  EXPECT_EQ(Prefs().GetInt("LastLevel", -1), 2);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelC"}));

  // Both calls load the level at the stored index again. Index 2 stays as it is, and LevelC is
  // replaced rather than loaded twice.
  LoadAndWait(&LevelManager::ReloadLevel);
  LoadAndWait(&LevelManager::LoadLastLevel);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelC"}));
  // Only the first load had a started level to finish.
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"finish", "loading 0", "loading 2", "loading 2", "loading 2"}));
}

TEST_F(GameLevelStateTest, ALoadRequestedDuringALoadStillFinishesTheLevelAndMovesTheIndex) {
  Boot();
  // Nothing is stored yet, so the index moves from 0 to 1 and LevelB begins to load. The second
  // call moves it to 2 although its load is dropped, so the stored index ends at 2 while LevelB is
  // the scene that opens.
  levels->LoadNextLevel();
  levels->StartLevel();
  levels->LoadNextLevel();  // the controller drops this load
  EXPECT_FALSE(levels->IsLevelStarted());
  EXPECT_EQ(Prefs().GetInt("LastLevel", -1), 2);
  ASSERT_TRUE(RunUntil([&] { return !scenes->loadingInProgress(); }));
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot", "LevelB"}));
}

TEST_F(GameLevelStateTest, AMissingOrEmptyLevelListLoadsNothingAndLeavesTheIndexAlone) {
  // The second argument is the level list, here empty.
  Boot("", "[]");
  Prefs().SetInt("LastLevel", 1);
  EXPECT_EQ(levels->CurrentLevel(), nullptr);
  levels->ReloadLevel();
  levels->LoadLastLevel();
  levels->LoadNextLevel();
  levels->LoadPreviousLevel();
  EXPECT_FALSE(scenes->loadingInProgress());
  EXPECT_EQ(Prefs().GetInt("LastLevel", -1), 1);
  // One error for each of the four load calls; asking for the current level gave null without
  // logging.
  EXPECT_EQ(log().Count(LogLevel::Error), 4);
  EXPECT_NE(log().Entries().back().text.find("data/Levels.json lists no levels"), std::string::npos);

  levels->LevelData = nullptr;
  levels->LoadNextLevel();
  EXPECT_NE(log().Entries().back().text.find("no level data is set"), std::string::npos);
  // Long enough for a delayed load to show up, since the scene controller waits about two seconds
  // before it starts one.
  Simulate(3);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Boot"}));
}

TEST_F(GameLevelStateTest, OneStageResultPerStartedLevelUntilTheNextSceneIsAnnounced) {
  Boot();
  Recorder events;
  game->OnGameStart.AddListener([&] { events.Add("game start"); });
  game->OnGameEnd.AddListener([&] { events.Add("game end"); });
  game->OnStageSuccess.AddListener([&] { events.Add("success"); });
  game->OnStageFail.AddListener([&] { events.Add("fail"); });
  levels->OnLevelStart.AddListener([&] { events.Add("level start"); });
  levels->OnLevelFinish.AddListener([&] { events.Add("level finish"); });

  // Eleven calls follow and five events come out, because repeated or premature calls are ignored.
  // The first stage result stands: the fail is announced and the success after it is not.
  game->EndGame();  // not started: nothing
  game->StartGame();
  game->StartGame();
  game->CompleteStage(true);  // no level started: nothing
  levels->StartLevel();
  levels->StartLevel();
  game->CompleteStage(false);
  game->CompleteStage(true);
  // True after a failed stage too: it says that a result was given, not that the stage was won.
  EXPECT_TRUE(game->IsStageCompleted());
  levels->FinishLevel();
  levels->FinishLevel();
  game->EndGame();
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"game start", "level start", "fail", "level finish", "game end"}));

  // The next announced scene opens a new stage.
  events.Clear();
  LoadAndWait(&LevelManager::LoadLastLevel);
  EXPECT_FALSE(game->IsStageCompleted());
  levels->StartLevel();
  game->CompleteStage(true);
  // The game was ended above and not started again, yet the level starts and takes a result. No
  // "level finish" appears because the level had already finished before the load.
  EXPECT_EQ(events.Events(), (std::vector<std::string>{"level start", "success"}));
}

}  // namespace
