/*
 * Connects a button to the shared ShopManager by item name; a missing shop or an unknown name
 * leaves the price as it was and makes a press buy nothing.
 */
#include "Base/Scripts/Systems/ShopSystem/ShopItem.h"

#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "platform/core/Log.h"

void ShopItem::OnEnable() {
  ShopManager* shop = ShopManager::Instance();
  const std::optional<int> index = shop ? shop->ReturnItemIndex(itemName) : std::nullopt;
  if (!index) {
    platform::Log::Message("Bu isme ait bir Item database de bulunamadı");
    return;
  }
  price = shop->itemDB.list[*index].price;
}

void ShopItem::OnItemBought() {
  if (ShopManager* shop = ShopManager::Instance()) shop->BuyItem(itemName);
}
