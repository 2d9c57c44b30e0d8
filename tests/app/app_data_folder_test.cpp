/*
 * Runs the whole game headless for two frames on a throwaway scene holding one object, then checks
 * on disk where the shop catalogue ended up.
 */
#include <gtest/gtest.h>

#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "app/Game.h"
#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Files;
using testing_support::TempDir;

// A run writes the shop catalogue (at quit) into the player's data folder, never next to the assets.
TEST(AppDataFolderTest, TheShopCatalogueIsWrittenInThePlayersDataFolder) {
  TempDir assets, data;
  ASSERT_TRUE(Files::WriteAllText(assets.Path() / "build.json", R"({"scenes": ["scenes/Shop.json"]})"));
  ASSERT_TRUE(Files::WriteAllText(assets.Path() / "scenes/Shop.json",
                                  R"({"objects": [{"name": "Shop", "components": [{"type": "ShopManager"}]}]})"));
  app::Options options;
  options.headless = true;
  options.frames = 2;
  options.assetsDir = assets.Path().string();
  options.dataDir = data.Path().string();
  platform::Log::SetPrinting(false);
  // EXPECT rather than ASSERT, so a failed run still reaches the line that turns log printing back
  // on for later tests.
  EXPECT_EQ(app::RunGame(options, nullptr, {}), 0);
  platform::Log::SetPrinting(true);
  // Joined as plain strings, so the constant has to bring its own leading separator.
  const auto written = Files::ReadAllText(data.Path().string() + ShopManager::CATALOGUE_PATH);
  ASSERT_TRUE(written.has_value());
  EXPECT_NE(written->find("<itemName>StrawHat</itemName>"), std::string::npos);  // the shipped catalogue
  // Looks beside the assets folder, in its parent, not inside it.
  EXPECT_FALSE(Files::Exists(assets.Path().parent_path().string() + ShopManager::CATALOGUE_PATH));
}

}  // namespace
