// The "shop" target: the catalogue file as the shop reads, sets aside, writes and reads back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "fuzz/TargetRuns.h"
#include "platform/core/Log.h"
#include "platform/data/XmlSerializer.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/scene/GameObject.h"

namespace fuzz {

namespace fs = std::filesystem;
using platform::Files;

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: shop: %s\n", what.c_str());
  std::abort();
}

/// One engine whose application data folder holds the catalogue; emptied before every input.
platform::Engine& ShopEngine() {
  static std::unique_ptr<platform::Engine> engine;
  static fs::path folder;
  if (!platform::Engine::Exists() || &platform::Engine::Current() != engine.get()) {
    EndDataEngine();
    engine.reset();
    std::string made = (fs::temp_directory_path() / "hf-fuzz-shop-XXXXXX").string();
    if (!mkdtemp(made.data())) Broken("no temporary folder");
    folder = made;
    std::atexit([] {
      engine.reset();
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    });
    platform::Log::SetPrinting(false);
    platform::EngineConfig config;
    config.assetsDir = folder / "assets";
    config.persistentDir = folder / "data";
    config.dataDir = folder / "data";
    config.fixedFrameTime = 1.0f / 60.0f;
    engine = std::make_unique<platform::Engine>(config, GameTypes());
  }
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  return *engine;
}

/// The catalogue the file holds now, or a fault.
ItemDatabase OnDisk(const fs::path& file) {
  const std::optional<std::string> text = Files::ReadAllText(file);
  if (!text) Broken("the catalogue written is not there");
  ItemDatabase read;
  std::string why;
  if (!platform::XmlSerializer::Deserialize(*text, read, ItemDatabase::kXmlName, &why))
    Broken("the catalogue written does not read back: " + why + "\n" + *text);
  return read;
}

}  // namespace

Outcome RunShop(std::string_view input) {
  platform::Engine& engine = ShopEngine();
  const fs::path file = ShopManager::CataloguePath();
  fs::create_directories(file.parent_path());
  if (!Files::WriteAllText(file, std::string(input))) Broken("cannot write the input");

  // What the file holds, as the shop's reader sees it.
  ItemDatabase expected;
  std::string why;
  const bool readable =
      platform::XmlSerializer::Deserialize(std::string(input), expected, ItemDatabase::kXmlName, &why);
  const bool parsed = readable || why.rfind(std::string(ItemDatabase::kXmlName) + "/", 0) == 0;

  platform::GameObject* object = engine.CreateObject("Shop");
  ShopManager* shop = object->AddComponent<ShopManager>();  // reads the file
  if (readable) {
    if (!SameCatalogue(shop->itemDB, expected)) Broken("the shop holds other items than its file");
  } else {
    // Set aside whole, and the shop goes on with the shipped catalogue.
    const std::optional<std::string> aside = Files::ReadAllText(file.string() + ".corrupt-1");
    if (fs::exists(file)) Broken("a broken catalogue was left in place");
    if (!aside || *aside != input) Broken("a broken catalogue was not kept as it was");
  }
  // Written, read back, bought and written again: the file always holds what the shop holds.
  const ItemDatabase before = shop->itemDB;
  if (!shop->SaveItems()) Broken("the catalogue cannot be written");
  if (!SameCatalogue(shop->itemDB, before) || !SameCatalogue(OnDisk(file), before))
    Broken("a written catalogue reads back different items");
  for (const ItemEntry& entry : before.list) {
    if (!entry.itemName) continue;
    if (!shop->BuyItem(*entry.itemName)) Broken("an item of the catalogue cannot be bought");
    const ItemDatabase bought = OnDisk(file);
    if (!SameCatalogue(bought, shop->itemDB) || !shop->FindItemsByName(*entry.itemName).front().hasBought)
      Broken("a purchase was not written");
    break;
  }
  engine.DestroyImmediate(*object);
  return {parsed, readable, why};
}

}  // namespace fuzz
