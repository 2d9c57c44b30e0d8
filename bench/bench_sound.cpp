// The sound system's bookkeeping headless: 32 looping sounds playing, one of them replayed every frame,
// so a fade runs in every frame and each replay finishes the fade before it. The peer is the same 32
// sources playing with no sound system calls: the difference is the sound system's own cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/SoundSystem/SoundSystem.h"
#include "tests/support/AllocationCounter.h"
#include "platform/PlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"

using namespace platform;

namespace {

constexpr int kSounds = 32;

struct World {
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  SoundSystem* sounds = nullptr;
  std::vector<std::string> ids;

  World() {
    Log::SetPrinting(false);
    RegisterPlatformTypes(types);
    RegisterBaseTypes(types);
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    sounds = engine->CreateObject("SoundSystem")->AddComponent<SoundSystem>();
    for (int i = 0; i < kSounds; ++i) {
      auto clip = std::make_unique<AudioClip>();
      clip->SetLength(3);
      Sound sound{"Sound" + std::to_string(i), clip.get(), 0.5f + 0.015f * static_cast<float>(i), true};
      engine->Assets().Add("audio/" + sound.ID + ".json", std::move(clip));
      ids.push_back(sound.ID);
      sounds->sounds.push_back(sound);
    }
    for (const std::string& id : ids) sounds->SetAudio(id, true);
  }
};

void Report(benchmark::State& state, uint64_t allocations, World& w) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  int playing = 0;
  for (const auto& player : w.sounds->createdSounds) playing += player->audioSource->IsPlaying();
  state.counters["playing"] = playing;
}

void BM_ThirtyTwoSoundsOneReplayWithAFadePerFrame(benchmark::State& state) {
  World w;
  int next = 0;
  for (int i = 0; i < 120; ++i, ++next) {  // warm: the tween pool has its working size
    w.sounds->SetAudio(w.ids[next % kSounds], true);
    w.engine->Step();
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    w.sounds->SetAudio(w.ids[next++ % kSounds], true);
    w.engine->Step();
    allocations += scope.Count();
  }
  Report(state, allocations, w);
}
BENCHMARK(BM_ThirtyTwoSoundsOneReplayWithAFadePerFrame)->Unit(benchmark::kMicrosecond);

void BM_ThirtyTwoSourcesPlaying_Peer(benchmark::State& state) {
  World w;
  w.engine->StepFrames(120);
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    w.engine->Step();
    allocations += scope.Count();
  }
  Report(state, allocations, w);
}
BENCHMARK(BM_ThirtyTwoSourcesPlaying_Peer)->Unit(benchmark::kMicrosecond);

}  // namespace
