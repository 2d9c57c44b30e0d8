// What the save file holds while the bot plays: never more than the autosave period behind, and every
// sale and purchase in it at once.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Vantelo/DataAssets/SaveManager.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using Vantelo::DataAssets::SaveManager;

namespace {

class AutosaveTest : public HelicopterGameFixture {
 protected:

  /// The listed variables' values now.
  std::vector<int> Values(const SaveManager& manager) const {
    std::vector<int> values;
    for (const auto& ref : manager.Saveables()) values.push_back(std::any_cast<int>(ref->CaptureState()));
    return values;
  }
  /// The values a restart would restore, in the manager's order, once the writes handed over are done.
  std::vector<int> Saved(const SaveManager& manager) {
    engine().Writer().WaitForAll();
    Vantelo::SaveData data;
    std::string why;
    const auto text = Files::ReadAllText(DataDir() / "gamedata.json");
    if (!text) {  // nothing saved yet: the defaults
      std::vector<int> defaults;
      for (const auto& ref : manager.Saveables()) defaults.push_back(std::any_cast<int>(ref->GetDefaultValue()));
      return defaults;
    }
    if (!SaveManager::DecodeSave(*text, "gamedata.json", data, why)) return {};
    std::vector<int> values;
    for (const auto& ref : manager.Saveables()) values.push_back(data.saves.Find(ref->GetGuid()) ? *data.saves.Find(ref->GetGuid()) : -1);
    return values;
  }
};

TEST_F(AutosaveTest, AKillLosesAtMostThirtySecondsOfPlayAndEverySaleAndPurchaseIsSavedAtOnce) {
  auto& recorder = engine().AddSystem(std::make_unique<economy::EconomyRecorder>(engine(), 0));
  engine().Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine(), 0));
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  SaveManager* manager = nullptr;
  while (!manager && engine().Now() < 5) {
    Step();
    manager = engine().FindObjectOfType<SaveManager>();
  }
  ASSERT_NE(manager, nullptr);
  Step();

  // What the variables held in each frame of the last 30 s: the file must hold one of them.
  std::deque<std::pair<double, std::vector<int>>> recent;
  auto progress = [&] {
    const auto& books = recorder.Ledger();
    return std::vector<int>{books.HelicoptersSold(), books.UnlocksPaid(), books.UpgradeLevels()[0],
                            books.UpgradeLevels()[1], books.UpgradeLevels()[2]};
  };
  std::vector<int> before = progress();
  int events = 0, checks = 0;
  while (engine().Now() < 420) {
    Step();
    recent.emplace_back(engine().Now(), Values(*manager));
    while (recent.front().first < engine().Now() - 30) recent.pop_front();
    if (const std::vector<int> now = progress(); now != before) {
      // A sale, an unlock paid in full or an upgrade: saved in its own frame.
      ++events;
      before = now;
      ASSERT_EQ(Saved(*manager), recent.back().second) << "at " << engine().Now() << " s";
    }
    if (engine().FrameCount() % 60 == 0) {
      ++checks;
      const std::vector<int> saved = Saved(*manager);
      bool recentEnough = false;
      for (const auto& [time, values] : recent) recentEnough |= values == saved;
      ASSERT_TRUE(recentEnough) << "at " << engine().Now() << " s the file holds older values than 30 s of play ago";
    }
  }
  EXPECT_GE(recorder.Ledger().HelicoptersSold(), 4);
  EXPECT_GE(events, 8) << "sales and purchases seen";
  EXPECT_GT(checks, 400);
}

}  // namespace
