// The game template in the coin runner: a level frame with coins in flight and the panels live, and a
// level load through the scene controller.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "Base/Scripts/Systems/Foundations/EventManager.h"
#include "Base/Scripts/Systems/GameFlow/InitManager.h"
#include "Base/Scripts/Systems/GameFlow/LevelManager.h"
#include "Base/Scripts/Systems/GameFlow/SceneController.h"
#include "Base/Scripts/Systems/UI/CoinWorldToUIConverter.h"
#include "app/Game.h"
#include "tests/support/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

/// Keeps `target` coins flying to the counter: each frame it raises the collect event, as a coin pick-up
/// does, until that many flights are under way.
class CoinShower : public Component {
 public:
  Ref<CoinWorldToUIConverter> converter;
  int target = 50;
  int launched = 0;
  void OnUpdate() override {
    if (!converter) return;
    for (int n = converter->FlightsInProgress(); n < target; ++n) {
      const Vec3 where(static_cast<float>(launched % 7) - 3, 0.8f, 4 + static_cast<float>(launched % 11));
      EventManager::OnGemCollected().Invoke(where, [] {});
      ++launched;
    }
  }
};

/// The real data, booted into the coin runner as --boot-into CoinRunner does, with the key-value store in
/// memory (a data folder would write "Coin" to its file at the end of every frame a coin lands in).
struct CoinRunner {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  ProgrammaticPointerSource* pointer = nullptr;
  CoinRunner() {
    Log::SetPrinting(false);
    app::RegisterAllTypes(types);
    EngineConfig config;
    config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    engine->Scenes().ReadBuildOrder();
    engine->Scenes().Load(0);
    engine->FindObjectOfType<InitManager>()->OpenInstead(engine->Scenes().BuildIndexOf("CoinRunner"));
    pointer = &engine->Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    engine->Simulate(3.5f);  // level 1 is announced about 2.8 s in
  }
  /// The first tap: the game and the level start, the in-game panel opens.
  void StartLevel() {
    pointer->Press({640, 200});
    engine->Step();
    pointer->Release();
    engine->Step();
  }
};

void BM_LevelFrameWithCoinsInFlight(benchmark::State& state) {
  CoinRunner game;
  Engine& e = *game.engine;
  game.StartLevel();
  auto* shower = e.CreateObject("Shower")->AddComponent<CoinShower>();
  shower->converter = e.FindObjectOfType<CoinWorldToUIConverter>();
  shower->target = static_cast<int>(state.range(0));
  e.Simulate(5.0f);  // warm: the pool, the flight records and the tween slots have grown
  const int launchedBefore = shower->launched;
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["in_flight"] = shower->converter->FlightsInProgress();
  state.counters["landed_per_frame"] =
      static_cast<double>(shower->launched - launchedBefore) / static_cast<double>(state.iterations());
}
// 0: the same level frame, panels live, without coins (the peer for the ratio).
BENCHMARK(BM_LevelFrameWithCoinsInFlight)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_LevelLoadThroughSceneController(benchmark::State& state) {
  CoinRunner game;
  Engine& e = *game.engine;
  auto* scenes = SceneController::Instance();
  auto* levels = LevelManager::Instance();
  bool announced = false;
  scenes->OnSceneLoaded.AddListener([&] { announced = true; });
  double frames = 0, longestFrameMs = 0;
  for (auto _ : state) {
    game.StartLevel();
    announced = false;
    const uint64_t first = e.FrameCount();
    levels->ReloadLevel();  // unload level 1, load it again, settle, announce
    while (!announced) {
      const Clock::time_point start = Clock::now();
      e.Step();
      longestFrameMs = std::max(longestFrameMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    frames += static_cast<double>(e.FrameCount() - first);
  }
  state.counters["frames_to_interactive"] = frames / static_cast<double>(state.iterations());
  state.counters["longest_frame_ms"] = longestFrameMs;
}
BENCHMARK(BM_LevelLoadThroughSceneController)->Unit(benchmark::kMillisecond);

}  // namespace
