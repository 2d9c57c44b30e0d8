// The economy simulator's speed: one simulated hour of the bot playing the game from a fresh save, on
// one core, as `--autoplay --seconds 3600` runs it (the boot, both yards, the recorder and its checks).
// Goals: 4 s or less for the hour (900x real time), a frame cost as flat in the last simulated minute
// as in the first, and nothing from the heap in a frame of steady play, the bot's planning included.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>

#include "Vantelo/Pickables/Pickable.h"
#include "bench/support/HeadlessGame.h"
#include "autoplay/Autoplayer.h"
#include "tests/support/AllocationCounter.h"
#include "economy/EconomyRecorder.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFramesPerMinute = 3600;
constexpr int kFramesPerHour = 60 * kFramesPerMinute;

/// Bytes the heap has handed out and not had back.
double HeapBytes() { return static_cast<double>(mallinfo2().uordblks); }

/// Where a frame's allocations went: frames in which the game made copies (a new helicopter and
/// customer after a sale, the frame after when their start hooks run, new boxes when a pool has none
/// left, a level loading), frames in which an upgrade was bought, and every other frame of play.
struct FrameLedger {
  uint64_t copyFrames = 0, copyAllocations = 0;
  /// Frames in which an upgrade was bought: the panel's labels get new texts.
  uint64_t purchaseFrames = 0, purchaseAllocations = 0;
  uint64_t otherFrames = 0, otherAllocations = 0, otherFramesAllocating = 0;
};

/// The bot, with the allocations of its own frames counted apart: those of the frames in which it
/// looked at a new yard, and all the others.
class CountedBot final : public PointerSource {
 public:
  CountedBot(Engine& engine, uint64_t seed) : bot_(engine, seed) {}
  void Poll(double now, std::vector<PointerEvent>& out) override {
    const int scans = bot_.View().Scans();
    testing_support::AllocationScope scope;
    bot_.Poll(now, out);
    (bot_.View().Scans() != scans ? scanning : playing) += scope.Count();
  }
  autoplay::Autoplayer& Bot() { return bot_; }
  uint64_t scanning = 0, playing = 0;

 private:
  autoplay::Autoplayer bot_;
};

void BM_AutoplayOneSimulatedHour(benchmark::State& state) {
  Log::SetPrinting(false);
  double firstMinute = 0, lastMinute = 0, objectsAtMinute = 0, heapAtMinute = 0, objectsAtEnd = 0, heapAtEnd = 0;
  FrameLedger frames;
  uint64_t botPlaying = 0, botScanning = 0;
  int sold = 0, level = 0;
  bool ok = true;
  for (auto _ : state) {
    static uint64_t runs = 0;
    bench::HeadlessGame game("hf-bench-autoplay", runs++);  // each repetition plays its own seed
    Engine& engine = game.engine();
    auto& recorder = engine.AddSystem(std::make_unique<economy::EconomyRecorder>(engine, 3600));
    CountedBot& bot = engine.Input().SetPointerSource(std::make_unique<CountedBot>(engine, game.Seed()));
    engine.Scenes().ReadBuildOrder();
    engine.Scenes().Load(0);

    int customers = -1;
    std::size_t objects = engine.ObjectCount();
    bool copiedLastFrame = false;
    std::array<int, 3> levels{};
    Clock::time_point minuteStarted = Clock::now();
    for (int f = 0; f < kFramesPerHour; ++f) {
      if (f == kFramesPerHour - kFramesPerMinute) minuteStarted = Clock::now();
      testing_support::AllocationScope scope;
      engine.Step();
      const uint64_t allocations = scope.Count();
      if (f == kFramesPerMinute - 1) {
        firstMinute = std::chrono::duration<double, std::micro>(Clock::now() - minuteStarted).count() / kFramesPerMinute;
        objectsAtMinute = static_cast<double>(engine.ObjectCount());
        heapAtMinute = HeapBytes();
      }
      // Copies show as new objects; a new customer's start hooks run in the frame after.
      const CustomerManager* manager = CustomerManager::Instance();
      const int now = manager ? manager->transform().ChildCount() : -1;
      const bool copied = engine.ObjectCount() > objects || now != customers;
      objects = engine.ObjectCount();
      customers = now;
      const bool bought = recorder.Ledger().UpgradeLevels() != levels;
      levels = recorder.Ledger().UpgradeLevels();
      if (f < 2 * kFramesPerMinute) continue;  // the boot, the first load and the warm-up
      if (bought) {
        ++frames.purchaseFrames;
        frames.purchaseAllocations += allocations;
      } else if (copied || copiedLastFrame) {
        ++frames.copyFrames;
        frames.copyAllocations += allocations;
      } else {
        ++frames.otherFrames;
        frames.otherAllocations += allocations;
        frames.otherFramesAllocating += allocations > 0;
      }
      copiedLastFrame = copied;
    }
    lastMinute = std::chrono::duration<double, std::micro>(Clock::now() - minuteStarted).count() / kFramesPerMinute;
    objectsAtEnd = static_cast<double>(engine.ObjectCount());
    heapAtEnd = HeapBytes();
    recorder.Finish();
    botPlaying = bot.playing;
    botScanning = bot.scanning;
    sold = recorder.Ledger().HelicoptersSold();
    level = recorder.Ledger().Level();
    for (const auto& v : recorder.Checks().Verdicts(recorder.Ledger(), 0, "")) ok = ok && v.ok;
  }
  state.counters["first_minute_us_per_frame"] = firstMinute;
  state.counters["last_minute_us_per_frame"] = lastMinute;
  state.counters["frame_cost_growth"] = firstMinute > 0 ? lastMinute / firstMinute : 0;
  state.counters["allocs_per_steady_frame"] =
      frames.otherFrames ? static_cast<double>(frames.otherAllocations) / static_cast<double>(frames.otherFrames) : 0;
  state.counters["steady_frames_allocating"] = static_cast<double>(frames.otherFramesAllocating);
  state.counters["steady_frames"] = static_cast<double>(frames.otherFrames);
  state.counters["purchase_frames"] = static_cast<double>(frames.purchaseFrames);
  state.counters["allocs_per_purchase_frame"] =
      frames.purchaseFrames ? static_cast<double>(frames.purchaseAllocations) / static_cast<double>(frames.purchaseFrames) : 0;
  state.counters["bot_allocs_playing"] = static_cast<double>(botPlaying);
  state.counters["bot_allocs_looking_at_a_yard"] = static_cast<double>(botScanning);
  state.counters["copy_frames"] = static_cast<double>(frames.copyFrames);
  state.counters["allocs_per_copy_frame"] =
      frames.copyFrames ? static_cast<double>(frames.copyAllocations) / static_cast<double>(frames.copyFrames) : 0;
  state.counters["objects_at_1min"] = objectsAtMinute;
  state.counters["objects_at_60min"] = objectsAtEnd;
  state.counters["heap_MB_at_1min"] = heapAtMinute / 1e6;
  state.counters["heap_MB_at_60min"] = heapAtEnd / 1e6;
  state.counters["helicopters_sold"] = sold;
  state.counters["level"] = level;
  state.counters["invariants_ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_AutoplayOneSimulatedHour)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(5);

}  // namespace
