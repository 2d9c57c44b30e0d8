/*
 * Keeps the item catalogue in memory in step with an XML file. Adding, buying and removing change
 * `itemDB` first and then go through SaveItems, which writes the whole list and ends in LoadItems,
 * so the list in memory is replaced by what was read back. Indices and references into the list
 * therefore hold only until the next save or load. The `loaded_` flag decides what a failed load
 * falls back on: the current catalogue, or the shipped one.
 */
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"

#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/ShopSystem/ShippedCatalogue.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/data/XmlSerializer.h"
#include "platform/scene/GameObject.h"

using platform::Files;
using platform::Log;
using platform::XmlSerializer;

namespace {
platform::Ref<ShopManager> instance;

// An entry without a name matches no lookup.
bool SameName(const ItemEntry& entry, const std::string& name) { return entry.itemName && *entry.itemName == name; }
}  // namespace

ShopManager* ShopManager::Instance() {
  if (ShopManager* cached = instance.Get()) return cached;
  // Without a running engine there is nothing to search or create in, so callers must be ready for
  // null.
  if (!platform::Engine::Exists()) return nullptr;
  platform::Engine& engine = platform::Engine::Current();
  instance = engine.FindObjectOfType<ShopManager>();
  if (!instance) instance = engine.CreateObject("ShopManager")->AddComponent<ShopManager>();
  return instance.Get();
}

std::filesystem::path ShopManager::CataloguePath() {
  // Joined as strings because CATALOGUE_PATH starts with a slash: the path operator / would take
  // it as rooted and drop the data folder, while this turns /data into /data/Base/Scripts and so
  // on.
  return platform::Engine::Current().DataDir().string() + CATALOGUE_PATH;
}

void ShopManager::OnCreate() { LoadItems(); }

void ShopManager::OnQuit() {
  SaveItems();
  LoadItems();
}

void ShopManager::StartFromShippedCatalogue() {
  ItemDatabase shipped;
  std::string error;
  if (!XmlSerializer::Deserialize(std::string(ShippedCatalogue()), shipped, ItemDatabase::kXmlName, &error))
    Log::Error("the shipped shop catalogue cannot be read (" + error + "); the shop starts empty");
  itemDB = std::move(shipped);
  // Set even when the shipped text could not be read, so later failed loads keep this catalogue
  // instead of starting over.
  loaded_ = true;
}

bool ShopManager::LoadItems() {
  const std::filesystem::path path = CataloguePath();
  const std::string keeping = loaded_ ? "the shop keeps the catalogue it had" : "starting from the shipped catalogue";
  std::string why;
  std::optional<std::string> text = Files::ReadAllText(path, &why);
  if (!text) {
    Log::Warning("shop catalogue " + path.string() + (std::filesystem::exists(path) ? " cannot be read (" + why + "); " : " is missing; ") + keeping);
    if (!loaded_) StartFromShippedCatalogue();
    return false;
  }
  // Parsed into a local first, so a broken file leaves `itemDB` untouched.
  ItemDatabase read;
  std::string error;
  if (!XmlSerializer::Deserialize(*text, read, ItemDatabase::kXmlName, &error)) {
    // Kept aside, not overwritten by the next save: the player's catalogue may still be rescued from it.
    const std::filesystem::path aside = Files::MoveAside(path);
    Log::Warning("shop catalogue " + path.string() + ": " + error + "; " +
                 (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside.string()) + "; " + keeping);
    if (!loaded_) StartFromShippedCatalogue();
    return false;
  }
  itemDB = std::move(read);
  loaded_ = true;
  return true;
}

bool ShopManager::SaveItems() {
  const std::filesystem::path path = CataloguePath();
  std::string why;
  const std::optional<std::string> text = XmlSerializer::Serialize(itemDB, ItemDatabase::kXmlName, &why);
  // A failed serialisation skips the write, and `why` holds the reason of whichever step failed.
  if (!text || !Files::WriteAllText(path, *text, &why)) {
    Log::Error("shop catalogue " + path.string() + " cannot be written (" + why + "); the changes stay in memory only");
    return false;
  }
  return LoadItems();
}

bool ShopManager::AddItem(ItemEntry itemToAdd) {
  itemDB.list.push_back(std::move(itemToAdd));
  return SaveItems();
}

// False can mean an unknown name or a failed save; after a failed write the item already counts as
// bought in memory.
bool ShopManager::BuyItem(const std::string& itemName) {
  const std::optional<int> index = ReturnItemIndex(itemName);
  if (!index) return false;
  itemDB.list[*index].hasBought = true;
  return SaveItems();
}

bool ShopManager::RemoveItem(const std::string& itemName) {
  const std::optional<int> index = ReturnItemIndex(itemName);
  if (!index) return false;
  // Of the names A, B, A, removing A leaves B, A.
  itemDB.list.erase(itemDB.list.begin() + *index);
  return SaveItems();
}

std::vector<ItemEntry> ShopManager::FindItemsByName(const std::string& itemName) const {
  std::vector<ItemEntry> found;
  for (const ItemEntry& entry : itemDB.list)
    if (SameName(entry, itemName)) found.push_back(entry);
  return found;
}

std::optional<int> ShopManager::ReturnItemIndex(const std::string& itemName) const {
  for (std::size_t i = 0; i < itemDB.list.size(); ++i) {
    if (!SameName(itemDB.list[i], itemName)) continue;
    Log::Message("Aradığın item listenin => " + std::to_string(i) + ". indexinde");
    return static_cast<int>(i);
  }
  return std::nullopt;
}

bool ShopManager::AddCostToItem(const std::string& itemName, int amountToAdd) {
  for (ItemEntry& entry : itemDB.list) {
    if (!SameName(entry, itemName)) continue;
    // Stays in memory until some later save writes the whole list: a price of 100 with 20 added
    // reads 120 at once, and a negative amount lowers it.
    entry.price += amountToAdd;
    return true;
  }
  return false;
}

PoolingSystem* ShopManager::ItemPool() const { return PoolingSystem::Instance(); }

void ShopManager::CreateItemFromPool(const std::string& itemName) {
  PoolingSystem* pool = ItemPool();
  if (!pool) {
    Log::Message("Bu isimde bir Item Pool'da yok!");
    return;
  }
  pool->InstantiateAPS(itemName);  // a kind the pool lacks gives nothing, which is no failure
}
