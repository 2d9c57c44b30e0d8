// Physics costs: a worker-like capsule crossing trigger zones (with stay reports), the same among
// many static colliders, and line casts. Allocations count operator new, from which Bullet's heap
// takes its new blocks; the Bullet part is shown apart too.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/support/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 60;

/// A zone's listener: counts its reports, as a cheap TriggerEnter would.
class ZoneListener : public Component {
 public:
  long reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

struct Yard {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  PhysicsWorld* world = nullptr;
  Rigidbody* worker = nullptr;
  std::vector<ZoneListener*> zones;
  float minX = 0, maxX = 0, speed = 6;

  Yard() {
    Log::SetPrinting(false);
    RegisterPlatformTypes(types);
    EngineConfig config;
    config.fixedFrameTime = kStep;
    engine = std::make_unique<Engine>(config, types);
    engine->SetFixedDeltaTime(kStep);
    world = &engine->Physics();
  }

  GameObject* Box(const Vec3& at, const Vec3& size, bool trigger) {
    GameObject* o = engine->CreateObject("Box");
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }
  void Zone(const Vec3& at, const Vec3& size) { zones.push_back(Box(at, size, true)->AddComponent<ZoneListener>()); }

  void Worker(const Vec3& at, bool gravity) {
    GameObject* o = engine->CreateObject("Worker");
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2);
    capsule->SetCenter({0, 1, 0});
    worker = o->AddComponent<Rigidbody>();
    worker->SetUseGravity(gravity);
    worker->SetFreezeRotation(true);
  }

  /// One fixed step with the worker's velocity written first, turning at the ends of its path.
  void Step() {
    const float x = worker->Position().x;
    if (x > maxX) speed = -6;
    if (x < minX) speed = 6;
    const Vec3 v = worker->Velocity();
    worker->SetVelocity({speed, v.y, 0});
    world->FixedStep(kStep);
  }

  long Reports() const {
    long n = 0;
    for (auto* z : zones) n += z->reports;
    return n;
  }

  void Run(benchmark::State& state) {
    for (int i = 0; i < 1200; ++i) Step();  // warm: every pair has been born and ended before
    const long reportsBefore = Reports();
    const uint64_t bulletBefore = bullet::BlocksMade();
    testing_support::AllocationScope allocations;
    for (auto _ : state) Step();
    const double steps = static_cast<double>(state.iterations());
    state.counters["reports_per_step"] = (Reports() - reportsBefore) / steps;
    state.counters["allocs_per_step"] = allocations.Count() / steps;
    state.counters["bullet_allocs_per_step"] = (bullet::BlocksMade() - bulletBefore) / steps;
    state.counters["contacts"] = static_cast<double>(world->ContactCount());
  }
};

// The capsule sweeps back and forth through 20 zones in a row, touching one or two at a time.
void BM_CapsuleThrough20Triggers(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 20; ++i) yard.Zone({i * 1.5f, 1, 0}, {1, 2, 1});
  yard.Worker({-2, 0, 0}, false);
  yard.minX = -2;
  yard.maxX = 30;
  yard.Run(state);
}
BENCHMARK(BM_CapsuleThrough20Triggers)->Unit(benchmark::kMicrosecond);

// A yard: the capsule walks on a floor of 200 static tiles, through 50 zones along its path.
void BM_CapsuleThrough50TriggersOn200Statics(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 10; ++j) yard.Box({i * 2.0f, -0.5f, -9 + j * 2.0f}, {2, 1, 2}, false);
  for (int i = 0; i < 50; ++i) yard.Zone({i * 0.8f, 1, 0}, {0.6f, 2, 3});
  yard.Worker({0, 0, 0}, true);
  yard.minX = 0;
  yard.maxX = 38;
  yard.Run(state);
}
BENCHMARK(BM_CapsuleThrough50TriggersOn200Statics)->Unit(benchmark::kMicrosecond);

// Line casts over a field of 200 boxes: along a row to its first box, and just above all of them.
void BM_LinecastAmong200(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 10; ++j) yard.Box({i * 3.0f, 0, j * 3.0f}, {1, 1, 1}, false);
  yard.world->FixedStep(kStep);
  const bool hits = state.range(0) == 1;
  const Vec3 start(-5, hits ? 0 : 0.75f, 12), end(70, hits ? 0 : 0.75f, 12);
  long found = 0;
  testing_support::AllocationScope allocations;
  for (auto _ : state) {
    auto hit = yard.world->Linecast(start, end);
    found += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["allocs_per_cast"] = allocations.Count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LinecastAmong200)->Arg(1)->Arg(0)->ArgName("hits")->Unit(benchmark::kNanosecond);

}  // namespace
