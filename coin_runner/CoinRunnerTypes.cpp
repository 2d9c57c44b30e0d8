#include "coin_runner/CoinRunnerTypes.h"

#include "coin_runner/CoinRow.h"
#include "coin_runner/CoinRunnerStart.h"
#include "coin_runner/RunnerCoin.h"
#include "coin_runner/RunnerWorker.h"
#include "coin_runner/StageZone.h"
#include "coin_runner/TrackCamera.h"
#include "platform/data/TypeRegistry.h"

void RegisterCoinRunnerTypes(platform::TypeRegistry& types) {
  types.Component<CoinRunnerStart>("CoinRunnerStart");
  types.Component<StageZone>("StageZone");
  types.Component<RunnerCoin>("RunnerCoin");
  types.Component<CoinRow>("CoinRow");
  types.Component<RunnerWorker>("RunnerWorker");
  types.Component<TrackCamera>("TrackCamera");
}
