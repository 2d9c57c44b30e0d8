// The runner level of the game's data: generating a level of 20 group tiles and tearing it down again
// (destroyed at the end of the frame that follows), as one round trip. Each round trip copies 22 tiles,
// 20 groups and 2 portals from their templates, so it allocates; what must not happen is growth: the
// scene objects alive and the heap in use are compared before and after 100 round trips.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <memory>

#include "Vantelo/LevelGeneration/LevelGenerator.h"
#include "app/Game.h"
#include "tests/support/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using Vantelo::LevelGeneration::LevelGenerator;

namespace {

void RoundTrip(Engine& engine, LevelGenerator& generator, GameObject& entrance) {
  generator.Generate(0, 40, 20, {0, 0, 30}, {0, 0, -2}, &entrance);
  generator.DestroyLevel();
  engine.Step();
}

void BM_RunnerLevelOfTwentyTilesRoundTrip(benchmark::State& state) {
  Log::SetPrinting(false);
  TypeRegistry types;
  app::RegisterAllTypes(types);
  EngineConfig config;
  config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
  config.persistentDir = std::filesystem::temp_directory_path() / "hf-bench-level-generation";
  config.fixedFrameTime = 1.0f / 60;
  {
    Engine engine(config, types);
    engine.Scenes().CreateScene("Run");
    auto* generator = engine.Assets().LoadAsset<LevelGenerator>("data/LevelGeneration/RunnerGenerator.json");
    GameObject* entrance = engine.CreateObject("Entrance");
    Random::Seed(7);
    for (int i = 0; i < 10; ++i) RoundTrip(engine, *generator, *entrance);  // warm: pools and lists at size

    const std::size_t objectsBefore = engine.ObjectCount();
    const std::size_t heapBefore = mallinfo2().uordblks;
    uint64_t allocations = 0;
    for (auto _ : state) {
      testing_support::AllocationScope scope;
      RoundTrip(engine, *generator, *entrance);
      allocations += scope.Count();
    }
    state.counters["allocs_per_round_trip"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["objects_left"] = static_cast<double>(engine.ObjectCount()) - static_cast<double>(objectsBefore);
    state.counters["heap_growth_bytes"] = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
  }
}
BENCHMARK(BM_RunnerLevelOfTwentyTilesRoundTrip)->Iterations(100)->Unit(benchmark::kMicrosecond);
// Ten times as many: what the heap keeps must not grow with the number of round trips.
BENCHMARK(BM_RunnerLevelOfTwentyTilesRoundTrip)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
