// The tween engine against tweeny, the peer, on the same work in the same program; and the costs of
// starting, finishing and recycling tweens and of building and running sequences.
#include <benchmark/benchmark.h>

#include <cstdint>  // tweeny's headers need it first under g++ 12
#include <tweeny/tweeny.h>

#include <memory>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60;

struct World {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  TweenEngine* tweens = nullptr;
  std::vector<Transform*> items;

  explicit World(int itemCount) {
    Log::SetPrinting(false);
    RegisterPlatformTypes(types);
    EngineConfig config;
    config.fixedFrameTime = kFrame;
    engine = std::make_unique<Engine>(config, types);
    tweens = &engine->Tweens();
    for (int i = 0; i < itemCount; ++i) {
      Transform& t = engine->CreateObject("item")->transform();
      t.SetPosition(Start(i));
      items.push_back(&t);
    }
  }
  static Vec3 Start(int i) { return Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)); }
  static Vec3 End(int i) { return Start(i) + Vec3(3, 2, 1); }
};

void PerItemCounter(benchmark::State& state, int items, const char* name) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10,000 position tweens, InBack over 1 s, restarting when done (endless Restart loops), at 60 fps.
void BM_PositionTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(n);
  for (int i = 0; i < n; ++i) Tween::Move(*w.items[i], World::End(i), 1).SetEase(Ease::InBack).SetLoops(-1);
  w.tweens->Update(kFrame);
  for (auto _ : state) w.tweens->Update(kFrame);
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_PositionTweens)->Arg(10000);

void BM_TweenyPositionTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(n);
  std::vector<tweeny::tween<float, float, float>> tweens;
  tweens.reserve(n);
  for (int i = 0; i < n; ++i) {
    const Vec3 a = World::Start(i), b = World::End(i);
    tweens.push_back(tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(1000).via(tweeny::easing::backIn));
  }
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto& t = tweens[i];
      if (t.progress() >= 1) t.seek(0.0f);
      const auto& v = t.step(kFrame);  // tweeny's float step is a fraction of the duration (1 s here)
      w.items[i]->SetPosition(Vec3(v[0], v[1], v[2]));
    }
  }
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_TweenyPositionTweens)->Arg(10000);

// The same with plain floats, written straight into them as tweeny's are. With 200 every tween stays
// in the first-level cache: what is left is the work itself.
void BM_FloatTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(0);
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) Tween::FloatFromTo(values[i], 0, 1, 1).SetEase(Ease::InBack).SetLoops(-1);
  w.tweens->Update(kFrame);
  for (auto _ : state) w.tweens->Update(kFrame);
  benchmark::DoNotOptimize(values.data());
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Arg(200);

// Through a setter, for any destination: what the indirection costs.
void BM_FloatSetterTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(0);
  std::vector<float> values(n);
  for (int i = 0; i < n; ++i) {
    float* out = &values[i];
    Tween::FloatFromTo(0, 1, 1, [out](float v) { *out = v; }).SetEase(Ease::InBack).SetLoops(-1);
  }
  w.tweens->Update(kFrame);
  for (auto _ : state) w.tweens->Update(kFrame);
  benchmark::DoNotOptimize(values.data());
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_FloatSetterTweens)->Arg(10000);

void BM_TweenyFloatTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(n);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(n);
  for (int i = 0; i < n; ++i) tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::backIn));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      auto& t = tweens[i];
      if (t.progress() >= 1) t.seek(0.0f);
      values[i] = t.step(kFrame);
    }
  }
  benchmark::DoNotOptimize(values.data());
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_TweenyFloatTweens)->Arg(10000);

// The floor for the float tweens: the same work written by hand for exactly this case, each tween a
// record with its own destination, as any tween must have. Nothing else: no kinds, no eases to
// choose, no callbacks, no lifetimes.
void BM_HandFloatTweens(benchmark::State& state) {
  struct HandTween {
    float* out;
    float from, to;
    float elapsed, duration;
  };
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(n);
  std::vector<HandTween> tweens(n);
  for (int i = 0; i < n; ++i) tweens[i] = {&values[i], 0.0f, 1.0f, 0.0f, 1.0f};
  constexpr float kOvershoot = 1.70158f;
  for (auto _ : state) {
    for (HandTween& t : tweens) {
      t.elapsed += kFrame;
      if (t.elapsed >= t.duration) t.elapsed -= t.duration;
      const float u = t.elapsed / t.duration;
      *t.out = t.from + (t.to - t.from) * ((kOvershoot + 1) * u * u * u - kOvershoot * u * u);
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  PerItemCounter(state, n, "per_tween");
}
BENCHMARK(BM_HandFloatTweens)->Arg(10000)->Arg(200);

// 10,000 tweens per simulated second started, finished and recycled, each with a completion
// callback that captures a pointer and an integer. One iteration is one frame: 166 starts and as
// many finishes, with the tweens started in the last quarter second running.
void BM_StartFinishRecycle(benchmark::State& state) {
  constexpr int kPerSecond = 10000;
  constexpr int kPerFrame = kPerSecond / 60;
  constexpr float kSeconds = 0.25f;
  World w(3000);
  struct Sink {
    int64_t sum = 0;
  } sink;
  int next = 0;
  auto frame = [&] {
    for (int k = 0; k < kPerFrame; ++k, ++next) {
      Sink* s = &sink;
      const int value = next;
      Tween::Move(*w.items[next % 3000], World::End(next % 3000), kSeconds).OnComplete([s, value] { s->sum += value; });
    }
    w.tweens->Update(kFrame);
  };
  for (int warm = 0; warm < 120; ++warm) frame();  // the pool grows to its steady size
  testing_support::AllocationScope allocations;
  for (auto _ : state) frame();
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  state.counters["started_per_frame"] = kPerFrame;
  state.counters["alive"] = static_cast<double>(w.tweens->AliveCount());
  benchmark::DoNotOptimize(sink.sum);
}
BENCHMARK(BM_StartFinishRecycle);

// A sequence of three tweens and a callback, built and run to its end. One iteration is a batch.
void BM_SequenceBuildAndRun(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World w(n);
  int landed = 0;
  auto batch = [&] {
    for (int i = 0; i < n; ++i) {
      Transform& t = *w.items[i];
      Sequence::Create()
          .Append(Tween::Move(t, World::End(i), 0.25f))
          .Join(Tween::Scale(t, Vec3(1.5f), 0.25f))
          .Append(Tween::LocalRotate(t, Vec3(0, 180, 0), 0.25f))
          .AppendCallback([&landed] { ++landed; });
    }
    while (w.tweens->AliveCount() > 0) w.tweens->Update(kFrame);
  };
  batch();
  batch();
  testing_support::AllocationScope allocations;
  for (auto _ : state) batch();
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  PerItemCounter(state, n, "per_sequence");
  benchmark::DoNotOptimize(landed);
}
BENCHMARK(BM_SequenceBuildAndRun)->Arg(1000);

}  // namespace
