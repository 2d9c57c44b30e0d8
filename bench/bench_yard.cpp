// The first level at steady state: the production line, the whole yard with a customer waiting and the
// tutorial running, pick-up, selling, the sale of a helicopter; and the singleton lookup.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "Base/Scripts/Systems/Foundations/Singleton.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "app/Game.h"
#include "autoplay/Autoplayer.h"
#include "tests/support/AllocationCounter.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/BoxBase.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehicleManager.h"
#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "platform/input/PointerSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"

using namespace platform;
using Vantelo::Pickables::PickableCollectorStockpiler;
using Vantelo::Pools::PickablePoolerSO;

namespace {

struct Yard {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  ProgrammaticPointerSource* pointer = nullptr;
  GameObject* worker = nullptr;
  Yard() {
    Log::SetPrinting(false);
    app::RegisterAllTypes(types);
    EngineConfig config;
    config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    engine->Scenes().ReadBuildOrder();
    engine->Scenes().Load("Level1");
    pointer = &engine->Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    worker = engine->Find("Worker");
  }
  /// A full drag along world x or z for `units` at 4 units a second, then let go.
  void Walk(Vec2 direction, float units) {
    pointer->Press({640, 200});
    engine->Step();
    pointer->MoveTo(Vec2(640, 200) + direction * 50.0f);
    engine->Simulate(units / 4.0f - 1.0f / 60);
    pointer->Release();
    engine->Step();
  }
  PickablePoolerSO* Pool(const char* path) { return engine->Assets().LoadAsset<PickablePoolerSO>(path); }
};

/// Drives the production line in a loop, as the worker and the iron deliveries would: keeps the
/// forklift counting down (so it is always on the road), each factory's carrier topped up with iron,
/// the factories' output stacks short, the worker's stack full, and a green box delivered each second.
class LineDriver : public Component {
 public:
  Ref<ForkliftBehaviour> forklift;
  std::vector<Ref<Vantelo::InventoryManager>> feeders;
  std::vector<Ref<PickableCollectorStockpiler>> factories;
  Ref<Vantelo::InventoryManager> carrier;
  Ref<PickablePoolerSO> iron;
  Ref<PickablePoolerSO> box;
  Ref<GreenBox> marker;
  float untilNextBox = 0;
  int converted = 0;
  int delivered = 0;
  int trips = 0;
  void OnUpdate() override {
    if (!forklift->countDownStart) {
      forklift->countDownStart = true;
      ++trips;
    }
    for (const auto& feeder : feeders)
      if (feeder->Visible().Count() < 4) feeder->AddPickable(*iron->TakeFromPool());
    for (const auto& factory : factories)
      while (factory->SpawnedCount() > 3) {
        factory->GetPickable()->ReleasePool();
        ++converted;
      }
    while (carrier->Visible().Count() < 10) carrier->AddPickable(*box->TakeFromPool());
    untilNextBox -= Time::DeltaTime();
    if (untilNextBox <= 0) {
      marker->FillPart();
      ++delivered;
      untilNextBox += 1.0f;
    }
  }
};

/// An other-than-player carrier standing in a factory's intake.
Vantelo::InventoryManager* Feeder(Engine& e, const Vec3& at) {
  GameObject* o = e.CreateObject("Feeder");
  o->transform().SetPosition(at);
  o->AddComponent<Rigidbody>()->SetKinematic(true);
  o->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* inventory = o->AddComponent<Vantelo::InventoryManager>();
  inventory->objectType = Vantelo::InventoryManager::ObjectType::NPC;
  inventory->Visible().stackingPoint = &o->transform();
  inventory->Visible()._rowColumnHeight = {2, 2, 3, 0.22f, 0.55f};
  return inventory;
}

/// The line driver over the yard's five iron factories, with a feeder standing in each intake.
LineDriver* StartLine(Yard& yard) {
  Engine& e = *yard.engine;
  auto* driver = e.CreateObject("Driver")->AddComponent<LineDriver>();
  driver->forklift = e.FindObjectOfType<ForkliftBehaviour>();
  for (const char* colour : {"Green", "Orange", "Pink", "Red", "Blue"}) {
    GameObject* intake = e.Find(std::string(colour) + " Factory Intake");
    driver->factories.emplace_back(intake->GetComponent<PickableCollectorStockpiler>());
    driver->feeders.emplace_back(Feeder(e, intake->transform().Position()));
  }
  driver->carrier = yard.worker->GetComponent<Vantelo::InventoryManager>();
  driver->iron = yard.Pool("data/IronPool.json");
  driver->box = yard.Pool("data/boxes/GreenBoxPool.json");
  driver->marker = e.Assets().LoadTemplate("templates/boxes/GreenBox.json")->GetComponent<GreenBox>();
  e.Step();
  return driver;
}

/// What the yard shows for the whole-yard figures: a customer waiting, the tutorial still going.
void CountYard(benchmark::State& state, Engine& e) {
  const Customer* waiting = e.FindObjectOfType<Customer>();
  state.counters["customer_waiting"] = waiting && !waiting->hasPaid && !waiting->hasWalking ? 1 : 0;
  const auto* guide = e.FindObjectOfType<TutorialTargetUpdater>();
  state.counters["tutorial_running"] = guide && guide->Enabled() ? 1 : 0;
  state.counters["objects"] = static_cast<double>(e.ObjectCount());
}

// The goal: 20 us a frame or less, and nothing from the general heap once warm.
void BM_YardProductionLine(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  LineDriver* driver = StartLine(yard);
  // The worker paces the empty lane at z = 1.5 between x = -8 and 0, 2 s each way, with its full stack.
  yard.Walk({0, 1}, 1.5f);
  for (int leg = 0; leg < 16; ++leg) yard.Walk({leg % 2 ? 1.0f : -1.0f, 0}, 8);  // warm
  const int convertedBefore = driver->converted;
  const int deliveredBefore = driver->delivered;
  const int tripsBefore = driver->trips;
  uint64_t allocations = 0;
  uint64_t frames = 0;
  bool west = true;
  yard.pointer->Press({640, 200});
  e.Step();
  yard.pointer->MoveTo({590, 200});
  for (auto _ : state) {
    if (++frames % 120 == 0) {
      west = !west;
      yard.pointer->MoveTo({west ? 590.0f : 690.0f, 200});
    }
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  yard.pointer->Release();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["boxes_made"] = driver->converted - convertedBefore;
  state.counters["boxes_delivered"] = driver->delivered - deliveredBefore;
  state.counters["forklift_trips"] = driver->trips - tripsBefore;
  CountYard(state, e);
}
BENCHMARK(BM_YardProductionLine)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The whole yard at steady state, the goal as above: the line running, the customer waiting by the
// sell area, the tutorial guide checking its first target every frame, and the worker standing in
// the upgrade area with its panel open (laid out every frame).
void BM_YardSteadyState(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  StartLine(yard);
  // East along z = 0 to x = 15.5, north into the upgrade area.
  yard.Walk({1, 0}, 15.5f);
  yard.Walk({0, 1}, 7);
  e.Simulate(20.0f);  // warm
  const auto* area = e.FindObjectOfType<UpgradeArea>();
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["panel_open"] = area && area->PanelPopped() ? 1 : 0;
  CountYard(state, e);
}
BENCHMARK(BM_YardSteadyState)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

/// Completes each new helicopter as soon as it stands in the yard, as a worker who had delivered its
/// boxes would: every part filled at once.
class Completer : public Component {
 public:
  Ref<VehicleManager> manager;
  void OnUpdate() override {
    // New helicopters stand under the manager; a look there costs little.
    vehicles.clear();
    manager->gameObject().GetComponentsInChildren(vehicles);
    for (VehicleMain* vehicle : vehicles)
      if (!vehicle->hasCompleted)
        for (const auto& part : vehicle->VehicleParts())
          if (VehiclePart* p = part.Get()) p->Filled();
  }
  std::vector<VehicleMain*> vehicles;
};

// One sale after another with the worker standing in the sell area: the payment, the customer's walk,
// the helicopter's flight and the next helicopter and customer. Each iteration is one whole cycle. The
// goal: nothing from the heap but the copies of the helicopter and customer templates, made in the frame
// the next pair appears and set up in the one after (allocs_at_creation); allocs_rest is every other
// frame of the cycle.
void BM_YardSaleCycle(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  e.CreateObject("Completer")->AddComponent<Completer>()->manager = e.FindObjectOfType<VehicleManager>();
  auto* money = e.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  // East along z = 0 to below the sell area, north into it, and stand there.
  yard.Walk({1, 0}, 16.2f);
  yard.Walk({0, 1}, 15);
  // New customers stand under the manager, beside the path markers.
  const Transform& customers = e.FindObjectOfType<CustomerManager>()->transform();
  auto customerCount = [&] { return customers.ChildCount(); };
  // One cycle: from the frame after a new pair appeared (its copies' start hooks run then, and the
  // customer's animator sets up its values) to the frame the next pair appears.
  auto cycle = [&](uint64_t& atCreation, uint64_t& rest, int& frames) {
    const int before = customerCount();
    for (bool first = true; customerCount() == before; first = false) {
      testing_support::AllocationScope scope;
      e.Step();
      ++frames;
      (first || customerCount() != before ? atCreation : rest) += scope.Count();
    }
  };
  uint64_t ignored = 0;
  int warmFrames = 0;
  for (int i = 0; i < 3; ++i) cycle(ignored, ignored, warmFrames);  // warm
  const int moneyBefore = money->RuntimeValue();
  uint64_t atCreation = 0, rest = 0;
  int frames = 0;
  for (auto _ : state) cycle(atCreation, rest, frames);
  const double cycles = static_cast<double>(state.iterations());
  state.counters["allocs_at_creation"] = static_cast<double>(atCreation) / cycles;
  state.counters["allocs_rest"] = static_cast<double>(rest) / cycles;
  state.counters["frames_per_cycle"] = frames / cycles;
  state.counters["paid_per_cycle"] = (money->RuntimeValue() - moneyBefore) / cycles;
  // What the two copies take on their own, for comparison with allocs_at_creation.
  {
    testing_support::AllocationScope scope;
    GameObject* copy = e.FindObjectOfType<VehicleManager>()->InstantiateHelicopter();
    state.counters["allocs_helicopter_copy"] = static_cast<double>(scope.Count());
    e.DestroyImmediate(*copy);
  }
  {
    testing_support::AllocationScope scope;
    GameObject* copy = e.FindObjectOfType<CustomerManager>()->InstantiateCustomer();
    e.Step();  // its start hooks
    state.counters["allocs_customer_copy"] = static_cast<double>(scope.Count());
    e.DestroyImmediate(*copy);
  }
  state.counters["objects"] = static_cast<double>(e.ObjectCount());
}
BENCHMARK(BM_YardSaleCycle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

void BM_YardWorkerInIronPickUp(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  auto* spawner = e.FindObjectOfType<Vantelo::Pickables::PickableSourceSpawner>();
  spawner->totalProduceAmount = 1 << 30;
  for (int i = 0; i < 9; ++i) spawner->Upgrade();  // produces faster than the worker picks
  // West along z = 0 to below the pick-up, then north into it, once the first load is down.
  yard.Walk({-1, 0}, 9.6f);
  e.Simulate(6.0f);
  yard.Walk({0, 1}, 4);
  auto* sink = e.CreateObject("Sink")->AddComponent<Sink>();
  sink->carrier = yard.worker->GetComponent<Vantelo::InventoryManager>();
  e.Simulate(30.0f);  // warm
  uint64_t allocations = 0;
  const int returnedBefore = sink->returned;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["items_cycled"] = sink->returned - returnedBefore;
  state.counters["items_alive"] = static_cast<double>(e.CountObjectsOfType<Vantelo::Pickables::Pickable>(true));
}
BENCHMARK(BM_YardWorkerInIronPickUp)->Unit(benchmark::kMicrosecond);

/// Keeps the worker's stack full from the iron pool, so a seller always has something to sell.
class TopUp : public Component {
 public:
  Ref<Vantelo::InventoryManager> carrier;
  Ref<PickablePoolerSO> pool;
  void OnUpdate() override {
    if (carrier && pool && carrier->Visible().Count() < 10)
      if (Vantelo::Pickables::Pickable* p = pool->TakeFromPool()) carrier->AddPickable(*p);
  }
};

void BM_YardSelling(benchmark::State& state) {
  Yard yard;
  Engine& e = *yard.engine;
  auto* topUp = e.CreateObject("TopUp")->AddComponent<TopUp>();
  topUp->carrier = yard.worker->GetComponent<Vantelo::InventoryManager>();
  topUp->pool = yard.Pool("data/IronPool.json");
  e.Step();
  // East along z = 0, then north into the text seller, carrying, and stand there.
  yard.Walk({1, 0}, 11.5f);
  yard.Walk({0, 1}, 1.5f);
  auto* money = e.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  e.Simulate(30.0f);
  const int before = money->RuntimeValue();
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["money_earned"] = money->RuntimeValue() - before;
}
BENCHMARK(BM_YardSelling)->Unit(benchmark::kMicrosecond);

/// The game as the executable runs it headless: the boot scene from a fresh save, which opens the
/// first level, played by the built-in walk (assets/input/walk_to_collector.txt) or by the bot
/// (`--autoplay`, with `seed`), at 1/60 s a frame.
struct BootedYard {
  TypeRegistry types;
  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
  explicit BootedYard(bool autoplay = false, uint64_t seed = 0) {
    Log::SetPrinting(false);
    app::RegisterAllTypes(types);
    data = std::filesystem::temp_directory_path() / ("hf-bench-yard-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    EngineConfig config;
    config.assetsDir = std::filesystem::path(HF_SOURCE_DIR) / "assets";
    config.persistentDir = data;
    config.dataDir = data;
    config.fixedFrameTime = 1.0f / 60;
    config.seed = seed;
    engine = std::make_unique<Engine>(config, types);
    engine->Scenes().ReadBuildOrder();
    engine->Scenes().Load(0);
    if (autoplay)
      engine->Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(*engine, seed));
    else
      engine->Input().SetPointerSource(ScriptedPointerSource::FromFile(config.assetsDir / "input/walk_to_collector.txt"));
  }
  ~BootedYard() {
    engine.reset();
    std::filesystem::remove_all(data);
  }
};

// One simulated hour of the yard with the walk, as `helicopter-factory --headless --seconds 3600
// --input assets/input/walk_to_collector.txt` plays it from a fresh save: how many times faster than
// real time. The goal: 6,000x or more.
void BM_YardHeadlessHour(benchmark::State& state) {
  for (auto _ : state) {
    BootedYard yard;
    const auto start = std::chrono::steady_clock::now();
    yard.engine->Simulate(3600.0f);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    state.counters["x_real_time"] = 3600.0 / wall.count();
    state.counters["us_per_frame"] = wall.count() * 1e6 / static_cast<double>(yard.engine->FrameCount());
    state.SetIterationTime(wall.count());
  }
}
BENCHMARK(BM_YardHeadlessHour)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

/// Allocations of the frames of a stretch of play.
struct Stretch {
  uint64_t frames = 0, allocations = 0, allocating = 0;
  void Add(uint64_t made) {
    ++frames;
    allocations += made;
    allocating += made > 0;
  }
  void Report(benchmark::State& state, const std::string& name) const {
    state.counters["allocs_per_frame_" + name] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["allocating_frames_" + name] = static_cast<double>(allocating);
  }
};

// A simulated hour of play from a fresh save, with the walk (autoplay 0) or the bot (autoplay 1, with
// its seed), counting every heap allocation (operator new, and Bullet's blocks, which come from it)
// in each frame from frame 60 on: frames 60-600, 600-1200 and the rest of the hour. Frames in which a
// new helicopter or customer appears after a sale or a level loads after a hand-over (and the frame
// after each, when their start hooks run) are counted apart, in "copies": copying a template that no
// pool holds allocates, and so does the frame a hand-over is asked for, which saves. So are other
// frames in which objects were made ("new_objects": a pool's copies past what it holds, as the bot
// feeds factories whose output piles grow without bound; a sound's first player). The goal: no
// allocating frame outside those two, from the first second on.
// HF_TRACE_ALLOCATIONS=N prints to stderr where the allocations of the first N allocating frames came
// from, with each frame's number and stretch.
void BM_YardHourAllocations(benchmark::State& state) {
  const bool autoplay = state.range(0) == 1;
  const char* traceSetting = std::getenv("HF_TRACE_ALLOCATIONS");
  int traceFrames = traceSetting ? std::atoi(traceSetting) : 0;
  for (auto _ : state) {
    BootedYard yard(autoplay, static_cast<uint64_t>(state.range(1)));
    Engine& e = *yard.engine;
    e.StepFrames(60);
    Stretch early, second, rest, copies, growth;
    uint64_t lastFrame = 0, worst = 0;
    // What changes when templates are copied outside the pools: the loaded scenes and the loads
    // asked for (a hand-over saves, then loads the next level), the helicopters and customers
    // standing under their managers.
    auto copiesSeen = [&e] {
      const Scene* last = e.Scenes().SceneCount() ? e.Scenes().SceneAt(e.Scenes().SceneCount() - 1) : nullptr;
      const VehicleManager* vehicles = VehicleManager::Instance();
      const CustomerManager* customers = CustomerManager::Instance();
      return std::tuple(last, e.Scenes().SceneCount(), e.Scenes().PendingOperations(),
                        vehicles ? vehicles->transform().ChildCount() : -1,
                        customers ? customers->transform().ChildCount() : -1);
    };
    auto seen = copiesSeen();
    std::size_t objects = e.ObjectCount();
    bool copiedLastFrame = false;
    const uint64_t bulletBefore = bullet::BlocksMade();
    constexpr int kFrames = 3600 * 60;
    while (e.FrameCount() < kFrames) {
      const uint64_t frame = e.FrameCount();
      std::optional<testing_support::AllocationTrace> trace;
      if (traceFrames > 0) trace.emplace(4);
      testing_support::AllocationScope scope;
      e.Step();
      const uint64_t made = scope.Count();
      const auto now = copiesSeen();
      const bool copied = now != seen;
      seen = now;
      const bool grew = e.ObjectCount() > objects;
      objects = e.ObjectCount();
      if (copied || copiedLastFrame) {
        copies.Add(made);
      } else if (grew) {
        growth.Add(made);
      } else {
        (frame < 600 ? early : frame < 1200 ? second : rest).Add(made);
        if (made) lastFrame = frame;
        worst = std::max(worst, made);
      }
      if (trace && made) {
        --traceFrames;
        const char* stretch = copied || copiedLastFrame ? "copies" : grew ? "new_objects" : frame < 600 ? "60_600" : frame < 1200 ? "600_1200" : "rest";
        std::fprintf(stderr, "frame %llu (%s): %llu allocations\n%s", static_cast<unsigned long long>(frame), stretch,
                     static_cast<unsigned long long>(made), trace->Stacks().c_str());
      }
      copiedLastFrame = copied;
    }
    early.Report(state, "60_600");
    second.Report(state, "600_1200");
    rest.Report(state, "rest");
    copies.Report(state, "copies");
    growth.Report(state, "new_objects");
    state.counters["copy_frames"] = static_cast<double>(copies.frames);
    state.counters["new_object_frames"] = static_cast<double>(growth.frames);
    state.counters["bullet_blocks"] = static_cast<double>(bullet::BlocksMade() - bulletBefore);
    state.counters["last_alloc_frame"] = static_cast<double>(lastFrame);
    state.counters["worst_frame"] = static_cast<double>(worst);
  }
}
// Run each in a process of its own: what one run leaves warm (Bullet's kept blocks) helps the next.
BENCHMARK(BM_YardHourAllocations)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({1, 3})
    ->Args({1, 4})
    ->ArgNames({"autoplay", "seed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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
