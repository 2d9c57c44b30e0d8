/*
 * Binds the game's component classes to the names the registry knows them by, and some of their
 * methods to named operations.
 */
#include "coin_runner/CoinRunnerTypes.h"

#include "coin_runner/CoinRow.h"
#include "coin_runner/CoinRunnerSounds.h"
#include "coin_runner/CoinRunnerStart.h"
#include "coin_runner/CoinShopItem.h"
#include "coin_runner/RunnerCoin.h"
#include "coin_runner/RunnerWorker.h"
#include "coin_runner/ShopPanel.h"
#include "coin_runner/StageZone.h"
#include "coin_runner/TrackCamera.h"
#include "coin_runner/WornShopItem.h"
#include "platform/data/TypeRegistry.h"

void RegisterCoinRunnerTypes(platform::TypeRegistry& types) {
  // The data files refer to these strings, so a class can be renamed freely, but a changed string
  // no longer matches the files that use it.
  types.Component<CoinRunnerStart>("CoinRunnerStart");
  types.Component<StageZone>("StageZone");
  types.Component<RunnerCoin>("RunnerCoin");
  types.Component<CoinRow>("CoinRow");
  types.Component<RunnerWorker>("RunnerWorker");
  types.Component<TrackCamera>("TrackCamera");
  types.Component<CoinRunnerSounds>("CoinRunnerSounds");
  // ShowPanel is bound to the override, which also refreshes the rows; ShopPanel declares no
  // HidePanel of its own, so that one is bound through UIPanelBase.
  types.Component<ShopPanel>("ShopPanel")
      .Operation("ShowPanel", &ShopPanel::ShowPanel)
      .Operation("HidePanel", &UIPanelBase::HidePanel)
      .Operation("Refresh", &ShopPanel::Refresh);
  types.Component<CoinShopItem>("CoinShopItem").Operation("Buy", &CoinShopItem::Buy);
  types.Component<WornShopItem>("WornShopItem");
}
