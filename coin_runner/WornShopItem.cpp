/*
 * Sets the accessory once at start from the first catalogue entry of that name; no shop or no
 * match hides it.
 */
#include "coin_runner/WornShopItem.h"

#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"

void WornShopItem::OnStart() {
  if (!worn) return;
  ShopManager* shop = ShopManager::Instance();
  const std::vector<ItemEntry> entries = shop ? shop->FindItemsByName(itemName) : std::vector<ItemEntry>{};
  worn->SetActive(!entries.empty() && entries.front().hasBought);
}
