// The yard slice at steady state, and the singleton lookup.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "platform/data/AssetDatabase.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "app/Game.h"
#include "bench/support/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {

/// Hands an item back to its pool whenever the worker's stack is full, so items cycle spawner -> worker -> pool.
class Sink : public Component {
 public:
  Ref<Vantelo::InventoryManager> carrier;
  int returned = 0;
  void OnUpdate() override {
    Vantelo::Pickables::Pickable* p = nullptr;
    if (carrier && carrier->Visible().Count() >= 10 && carrier->TakeRandomPickable(p)) {
      p->ReleasePool();
      ++returned;
    }
  }
};

struct Yard {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  Yard() {
    Log::SetPrinting(false);
    app::RegisterAllTypes(types);
    EngineConfig config;
    config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    engine->Scenes().ReadBuildOrder();
    engine->Scenes().Load("Yard");
  }
};

void BM_YardWorkerInCollector(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  auto& pointer = e.Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  // Walk into the collector (x 4..6) and stand there.
  pointer.Press({640, 200});
  e.Step();
  pointer.MoveTo({690, 200});
  e.Simulate(1.25f);
  pointer.Release();
  GameObject* worker = e.Find("Worker");
  auto* sink = e.CreateObject("Sink")->AddComponent<Sink>();
  sink->carrier = worker->GetComponent<Vantelo::InventoryManager>();
  auto* spawner = e.FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>();
  spawner->totalProduceAmount = 1 << 30;
  spawner->RowColumnHeight.HeightCount = 9;  // room for 54 on the pile, 60 and more items in play
  for (int i = 0; i < 9; ++i) spawner->Upgrade();  // produces faster than the worker picks
  e.Simulate(30.0f);  // warm: every pool, list and tween slot has grown to its working size
  uint64_t allocations = 0;
  const int returnedBefore = sink->returned;
  for (auto _ : state) {
    bench::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["items_cycled"] = sink->returned - returnedBefore;
  state.counters["items_alive"] = static_cast<double>(e.CountObjectsOfType<Vantelo::Pickables::Pickable>(true));
}
BENCHMARK(BM_YardWorkerInCollector)->Unit(benchmark::kMicrosecond);

/// Keeps the worker's stack full from the iron pool, so a seller always has something to sell.
class TopUp : public Component {
 public:
  Ref<Vantelo::InventoryManager> carrier;
  Ref<Vantelo::Pools::PickablePoolerSO> pool;
  void OnUpdate() override {
    if (carrier && pool && carrier->Visible().Count() < 10)
      if (Vantelo::Pickables::Pickable* p = pool->TakeFromPool()) carrier->AddPickable(*p);
  }
};

void BM_YardSelling(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  auto& pointer = e.Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  auto* topUp = e.CreateObject("TopUp")->AddComponent<TopUp>();
  topUp->carrier = e.Find("Worker")->GetComponent<Vantelo::InventoryManager>();
  topUp->pool = e.Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
  e.Step();
  // Walk left into the text seller (x -6..-4), carrying, and stand there.
  pointer.Press({640, 200});
  e.Step();
  pointer.MoveTo({590, 200});
  e.Simulate(1.25f);
  pointer.Release();
  auto* money = e.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  e.Simulate(30.0f);
  const int before = money->RuntimeValue();
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["money_earned"] = money->RuntimeValue() - before;
}
BENCHMARK(BM_YardSelling)->Unit(benchmark::kMicrosecond);

class BenchManager : public Singleton<BenchManager> {};
class AbsentManager : public Singleton<AbsentManager> {};

void BM_SingletonCached(benchmark::State& state) {
  Yard yard;
  yard.engine->CreateObject("Manager")->AddComponent<BenchManager>();
  BenchManager::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(BM_SingletonCached);

void BM_SingletonMissOver1000Objects(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 1000; ++i) yard.engine->CreateObject("filler");
  for (auto _ : state) benchmark::DoNotOptimize(AbsentManager::Instance());
  state.counters["objects"] = static_cast<double>(yard.engine->ObjectCount());
}
BENCHMARK(BM_SingletonMissOver1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
