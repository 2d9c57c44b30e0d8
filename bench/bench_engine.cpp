// Frame-loop costs of the engine layer: update dispatch, routine resumes, instantiate, steady-state allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/routine/Waits.h"

using namespace platform;

namespace {

// A component whose update is a single increment, so the time measured is nearly all the engine's
// own. The peer field gives copied objects a reference between components to carry along.
class Counter : public Component {
 public:
  int value = 0;
  Ref<Counter> peer;
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("peer", peer);
  }
  void OnUpdate() override { ++value; }
};

class Waiter : public Component {
 public:
  long resumes = 0;
  // Never ends: each resume counts once and suspends again until the next frame, so n of these
  // give n resumes a step.
  Routine EveryFrame() {
    for (;;) {
      ++resumes;
      co_await NextFrame{};
    }
  }
  // Suspends once and then ends, which covers a routine's whole life from start to finish.
  Routine OneFrame() { co_await NextFrame{}; }
};

// A fresh engine for each benchmark. The component types are registered before the engine is made,
// and since members are destroyed in reverse order the engine goes before the registry it was
// built with.
struct World {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  World() {
    Log::SetPrinting(false);
    RegisterPlatformTypes(types);
    types.Component<Counter>("Counter");
    types.Component<Waiter>("Waiter");
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
  }
};

void BM_UpdateDispatch(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  GameObject* holder = w.engine->CreateObject("holder");
  for (int i = 0; i < n; ++i) holder->AddComponent<Counter>();
  // One step outside the timed loop keeps the work of the components' first frame out of the
  // result.
  w.engine->Step();
  for (auto _ : state) w.engine->Step();
  // Counts component updates, not frames: 100 iterations with 10000 components are 1,000,000
  // items.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The same components as a game has them: on a hundred objects, among other allocations of all
// sizes, so that they lie far apart on the heap and the walk waits on memory rather than calls.
void BM_UpdateDispatchScattered(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  // Holds the filler blocks until the benchmark ends. Freed earlier, their space could be reused
  // and the components would move closer together.
  std::vector<std::unique_ptr<char[]>> filler;
  uint32_t seed = 12345;
  std::vector<GameObject*> holders;
  for (int h = 0; h < 100; ++h) holders.push_back(w.engine->CreateObject("holder"));
  for (int i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
    seed = seed * 1664525u + 1013904223u;  // a fixed sequence, the same in every run
    // The top 12 bits of the seed give 0 to 4095, so a block has 64 to 4159 bytes. The holder
    // below is picked from lower bits of the same seed.
    filler.emplace_back(new char[64 + (seed >> 20) % 4096]);
    holders[(seed >> 8) % 100]->AddComponent<Counter>();
  }
  w.engine->Step();
  for (auto _ : state) w.engine->Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatchScattered)->Arg(10000)->Unit(benchmark::kMicrosecond);


void BM_RoutineResume(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  GameObject* holder = w.engine->CreateObject("holder");
  auto* waiter = holder->AddComponent<Waiter>();
  // All routines run on one component, so the timed steps measure resuming and not the walk over
  // objects.
  for (int i = 0; i < n; ++i) w.engine->StartRoutine(*waiter, waiter->EveryFrame());
  w.engine->Step();
  for (auto _ : state) w.engine->Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartFinish(benchmark::State& state) {
  World w;
  GameObject* holder = w.engine->CreateObject("holder");
  auto* waiter = holder->AddComponent<Waiter>();
  const int n = 1000;
  // Untimed rounds of the same size as the timed ones, so that memory the engine keeps for reuse
  // is already there when counting starts.
  for (int warm = 0; warm < 3; ++warm) {
    for (int i = 0; i < n; ++i) w.engine->StartRoutine(*waiter, waiter->OneFrame());
    w.engine->Step();
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The scope covers both the starts and the step, so allocations on either side of a routine's
    // life are counted.
    testing_support::AllocationScope scope;
    for (int i = 0; i < n; ++i) w.engine->StartRoutine(*waiter, waiter->OneFrame());
    w.engine->Step();
    allocations += scope.Count();
  }
  // Divided by iterations and routines: 500 allocations in one iteration of 1000 routines give
  // 0.5.
  state.counters["heap_allocs_per_routine"] =
      static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineStartFinish)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroy(benchmark::State& state) {
  World w;
  // A template of 20 objects with 2 components each, the second referring to the first.
  GameObject* root = w.engine->CreateObject("template");
  GameObject* parent = root;
  // Every fourth object becomes the parent of the next four: the root holds 1 to 3, object 3 holds
  // 4 to 7, object 7 holds 8 to 11, and so on. The copy thus has depth as well as breadth.
  for (int i = 0; i < 20; ++i) {
    GameObject* o = i == 0 ? root : w.engine->CreateObject("part", &parent->transform());
    auto* a = o->AddComponent<Counter>();
    auto* b = o->AddComponent<Counter>();
    b->peer = a;
    if (i % 4 == 3) parent = o;
  }
  for (auto _ : state) {
    GameObject* copy = w.engine->Instantiate(*root);
    // The copy is destroyed within the same iteration, so copies do not pile up and later
    // iterations meet the same scene as the first.
    w.engine->DestroyImmediate(*copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
  World w;
  GameObject* holder = w.engine->CreateObject("holder");
  for (int i = 0; i < 1000; ++i) holder->AddComponent<Counter>();
  auto* waiter = holder->AddComponent<Waiter>();
  for (int i = 0; i < 1000; ++i) w.engine->StartRoutine(*waiter, waiter->EveryFrame());
  int fired = 0;
  // Delayed calls that fire every frame and schedule their successor.
  struct Chain {
    Engine* engine;
    int* fired;
    void operator()() const {
      ++*fired;
      // Schedules a new copy of itself from inside the call, so the number of pending calls stays
      // at 100.
      engine->CallLater(0.0f, Chain{engine, fired});
    }
  };
  for (int i = 0; i < 100; ++i) w.engine->CallLater(0.0f, Chain{w.engine.get(), &fired});
  // Two simulated seconds at 60 frames each, run before counting so that buffers can grow to their
  // steady size.
  for (int i = 0; i < 120; ++i) w.engine->Step();
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    w.engine->Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Includes the calls fired in the 120 warm-up steps, so it is more than the timed frames alone
  // account for.
  state.counters["delayed_calls_fired"] = fired;
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
