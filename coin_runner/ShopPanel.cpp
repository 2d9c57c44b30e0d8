/*
 * Redraws the coin total and the item rows from stored state each time the panel is shown.
 */
#include "coin_runner/ShopPanel.h"

#include <string>
#include <vector>

#include "Base/Scripts/Systems/GameFlow/PlayerPrefKeys.h"
#include "Vantelo/AmountText.h"
#include "coin_runner/CoinShopItem.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/KeyValueStore.h"
#include "platform/scene/GameObject.h"

void ShopPanel::ShowPanel() {
  UIPanelBase::ShowPanel();
  Refresh();
}

void ShopPanel::Refresh() {
  if (coinText) coinText->SetText(Vantelo::AmountText(engine().Prefs().GetInt(PlayerPrefKeys::Coin, 0)));
  // Collected anew on each refresh, so no list of rows has to be kept in step.
  std::vector<CoinShopItem*> rows;
  gameObject().GetComponentsInChildren(rows, true);
  for (CoinShopItem* row : rows) row->Refresh();
}
