/*
 * Reads the coins from the preferences and ownership from the shop's catalogue on every call,
 * keeping no copy of either.
 */
#include "coin_runner/CoinShopItem.h"

#include <string>

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "Vantelo/AmountText.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"

// The first entry of that name decides; no shop, item or match means not owned.
bool CoinShopItem::Owned() const {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || !item) return false;
  const std::vector<ItemEntry> entries = shop->FindItemsByName(item->itemName);
  return !entries.empty() && entries.front().hasBought;
}

void CoinShopItem::Refresh() {
  if (!item) return;
  if (priceText) priceText->SetText(Vantelo::AmountText(item->price));
  if (!stateText) return;
  const int coins = engine().Prefs().GetInt(PlayerPrefKeys::Coin, 0);
  // Ownership is tested before price. At a price of 50, 50 coins give BUY, 49 NEED MORE.
  stateText->SetText(Owned() ? "OWNED" : coins >= item->price ? "BUY" : "NEED MORE");
}

void CoinShopItem::Buy() {
  if (!item || Owned()) return;
  platform::KeyValueStore& prefs = engine().Prefs();
  const int coins = prefs.GetInt(PlayerPrefKeys::Coin, 0);
  if (coins < item->price) return;
  // Comes before the payment, so the check below can still back out with the coins untouched.
  item->OnItemBought();
  if (!Owned()) return;  // the catalogue did not take it: keep the coins
  prefs.SetInt(PlayerPrefKeys::Coin, coins - item->price);
  if (SoundSystem* sounds = SoundSystem::Instance()) sounds->SetAudio("Unlock", true);
}
