#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Base/Scripts/Systems/ShopSystem/ItemDatabase.h"
#include "platform/scene/Component.h"

class PoolingSystem;

/// The shop's catalogue of named items with prices and bought flags, kept in an XML file under the
/// application's data folder. Read when the component is created; written after every change and when
/// the application quits, and read back after each write, so `itemDB` is what the file holds.
///
/// Writes replace the file atomically. A missing catalogue file starts from the shipped catalogue; a
/// broken one is moved aside (kept) and the shop goes on with what it had, or the shipped catalogue.
/// Lookups by name that find nothing return nothing and change nothing; the operations built on them
/// return false.
class ShopManager : public platform::Component {
 public:
  /// Appended to the application's data folder.
  static constexpr const char* CATALOGUE_PATH = "/Base/Scripts/Systems/ShopSystem/StreamingFiles/XML/item_data.xml";

  ItemDatabase itemDB;

  /// The shop among the loaded scenes; without one, a new object "ShopManager" carrying one.
  static ShopManager* Instance();
  /// The catalogue file of the running engine's application data folder.
  static std::filesystem::path CataloguePath();

  void OnCreate() override;
  void OnQuit() override;

  /// Reads the catalogue file into `itemDB`. False when the file was missing or broken (`itemDB` then
  /// keeps what it had, or the shipped catalogue on the first load).
  bool LoadItems();
  /// Writes `itemDB` to the catalogue file and reads it back. False, with `itemDB` kept as it is in
  /// memory and the old file untouched, when the file cannot be written.
  bool SaveItems();
  bool AddItem(ItemEntry itemToAdd);
  /// Marks the first item of that name bought and saves.
  bool BuyItem(const std::string& itemName);
  /// Removes the first item of that name and saves.
  bool RemoveItem(const std::string& itemName);
  /// Copies of every item of that name, in catalogue order.
  std::vector<ItemEntry> FindItemsByName(const std::string& itemName) const;
  /// Position of the first item of that name, with a log line saying it.
  std::optional<int> ReturnItemIndex(const std::string& itemName) const;
  /// Raises the first item of that name by `amountToAdd` without saving.
  bool AddCostToItem(const std::string& itemName, int amountToAdd);
  /// Takes an object of the kind `itemName` from the pooling service and drops it there.
  void CreateItemFromPool(const std::string& itemName);

 private:
  /// The one place the shop reaches the pooling service: the template's, among the loaded scenes.
  PoolingSystem* ItemPool() const;
  void StartFromShippedCatalogue();

  bool loaded_ = false;  // itemDB holds a catalogue (from the file or the shipped one)
};
