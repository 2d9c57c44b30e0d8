#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "platform/data/AssetDatabase.h"
#include "platform/persistence/Files.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The first yard's sounds, tracked by the audio model headless: what the window plays through SDL_mixer.
class YardSoundsTest : public YardFixture {
 protected:
  static AudioSource* Source(const char* id) {
    SoundSystem* sounds = SoundSystem::Instance();
    AudioPlayer* player = sounds ? sounds->PlayerOf(id) : nullptr;
    return player ? player->audioSource.Get() : nullptr;
  }
  static int Plays(const char* id) {
    AudioSource* source = Source(id);
    return source ? source->PlayCount() : 0;
  }
};

TEST_F(YardSoundsTest, EachMomentOfPlayHasItsSoundARepeatFadesTheLastOneOutAndTheRestoreIsSilent) {
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json", R"({"keys":["money"],"values":[100]})"));
  OpenLevel();
  auto* money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  Step();
  ASSERT_EQ(money->RuntimeValue(), 100);
  EXPECT_EQ(Plays("LevelStart"), 1) << "the yard opens";
  EXPECT_EQ(Plays("Coin"), 0) << "restored money is not money arriving";

  // Each iron joining the stack.
  CollectIron();
  Simulate(0.2f);  // a repeat starts once the fade of the one before has ended
  EXPECT_EQ(Plays("PickUp"), 10);

  // Sold at the seller, four a second: each iron's money arrives as it lands, sooner than the coin
  // sound ends, so each coin fades the one still sounding out and starts again.
  WalkTo(Here().x, -1, true);
  WalkTo(Zone("Seller").x, -1);
  WalkTo(Zone("Seller").x, Zone("Seller").y, true);
  float faded = 1;
  ASSERT_GT(RunUntil(
                [&] {
                  if (AudioSource* coin = Source("Coin"); coin && coin->IsPlaying()) faded = std::min(faded, coin->Volume());
                  return money->RuntimeValue() == 150;
                },
                5),
            0);
  Simulate(0.5f);
  EXPECT_EQ(Plays("Coin"), 10);
  EXPECT_GT(faded, 0.0f);
  EXPECT_LT(faded, 0.8f) << "heard fading";
  EXPECT_FLOAT_EQ(Source("Coin")->Volume(), 0.8f) << "back at its own volume";
  EXPECT_FALSE(Source("Coin")->IsPlaying());

  // Paying the unlocker: the unlock sounds, the money leaving does not.
  WalkTo(Zone("Unlocker").x, Zone("Unlocker").y);
  ASSERT_GT(RunUntil([&] { return Thing("New Area") != nullptr; }, 5), 0);
  EXPECT_EQ(money->RuntimeValue(), 120);
  EXPECT_EQ(Plays("Unlock"), 1);
  EXPECT_EQ(Plays("Coin"), 10);

  // A finished helicopter switches the sell area on (here the test does); the waiting customer pays.
  auto* sellArea = engine().FindObjectOfType<SellArea>();
  sellArea->enableSellArea = true;
  WalkTo(Zone("Sell Area").x, Zone("Sell Area").y);
  ASSERT_GT(RunUntil([&] { return Plays("Sale") == 1; }, 3), 0);
  Simulate(0.5f);
  EXPECT_EQ(Plays("Sale"), 1) << "once per customer";
  EXPECT_EQ(Plays("Coin"), 11) << "and the payment arrives";
  EXPECT_EQ(Plays("LevelStart"), 1);
  EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

TEST_F(YardSoundsTest, AnUnlockRestoredFromTheSaveRevealsItsAreaWithoutASound) {
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json", R"({"keys":["money","newAreaUnlock"],"values":[500,30]})"));
  OpenLevel();
  Step(2);
  EXPECT_NE(Thing("New Area"), nullptr);
  EXPECT_EQ(Plays("Unlock"), 0);
  EXPECT_EQ(Plays("Coin"), 0);
  EXPECT_EQ(Plays("LevelStart"), 1);
}

}  // namespace
