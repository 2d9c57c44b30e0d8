// A long session: the bot plays from a fresh save for several simulated hours (HF_SESSION_HOURS, 4
// unless set), as `--headless --autoplay --seed 0` runs it (the boot, the yards, the recorder and its
// checks), and each hour prints what it cost and what the process holds: its wall and processor time,
// the frame cost (processor time) in its first and last simulated minute, the objects in the scenes, the items in play, the heap in use
// and the resident memory (now and at its peak). Goals: the last hour costs at most 1.2 times the first,
// and the objects, the items in play and the memory stay flat however long the session runs.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/HeadlessGame.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyRecorder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFramesPerMinute = 3600;
constexpr int kFramesPerHour = 60 * kFramesPerMinute;

int SessionHours() {
  const char* text = std::getenv("HF_SESSION_HOURS");
  const int hours = text ? std::atoi(text) : 4;
  return hours > 0 ? hours : 4;
}

/// Bytes the heap has handed out and not had back.
double HeapMegabytes() { return static_cast<double>(mallinfo2().uordblks) / 1e6; }

/// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
  return 0;
}

/// Seconds of processor time this process has used: on a loaded machine the fair measure of a frame.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_LongSession(benchmark::State& state) {
  Log::SetPrinting(false);
  const int hours = SessionHours();
  double firstHour = 0, lastHour = 0, firstMinute = 0, lastMinute = 0;
  double objectsAt1h = 0, objectsAtEnd = 0, itemsAt1h = 0, itemsAtEnd = 0, rssAt1h = 0, peakRss = 0;
  bool ok = true;
  for (auto _ : state) {
    bench::HeadlessGame game("hf-bench-long-session", 0);
    Engine& engine = game.engine();
    auto& recorder = engine.AddSystem(std::make_unique<economy::EconomyRecorder>(engine, hours * 3600.0));
    engine.Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine, game.Seed()));
    engine.Scenes().ReadBuildOrder();
    engine.Scenes().Load(0);

    // Frame costs are processor time (the machine may be shared); the hour's wall time beside it.
    std::printf("%4s %8s %8s %13s %13s %8s %6s %8s %8s %9s\n", "hour", "wall s", "cpu s", "1st min us/f",
                "last min us/f", "objects", "items", "heap MB", "RSS MB", "peak MB");
    for (int h = 1; h <= hours; ++h) {
      const Clock::time_point hourStarted = Clock::now();
      const double cpuStarted = CpuSeconds();
      double minuteStarted = cpuStarted;
      double hourFirstMinute = 0;
      for (int f = 0; f < kFramesPerHour; ++f) {
        if (f == kFramesPerHour - kFramesPerMinute) minuteStarted = CpuSeconds();
        engine.Step();
        if (f == kFramesPerMinute - 1) hourFirstMinute = (CpuSeconds() - minuteStarted) * 1e6 / kFramesPerMinute;
        // Early points of the first hour: what a fresh yard holds after its first minutes.
        if (h == 1 && (f == kFramesPerMinute - 1 || f == 10 * kFramesPerMinute - 1))
          std::printf("%4s %8s %8s %13s %13s %8zu %6d %8.1f %8.1f %9.1f\n", f < kFramesPerMinute ? "1min" : "10mn", "",
                      "", "", "", engine.ObjectCount(), recorder.Checks().LastWhereabouts().InPlay(), HeapMegabytes(),
                      StatusMegabytes("VmRSS"), StatusMegabytes("VmHWM"));
      }
      const double wall = std::chrono::duration<double>(Clock::now() - hourStarted).count();
      const double cpuEnded = CpuSeconds();
      const double cpu = cpuEnded - cpuStarted;
      const double hourLastMinute = (cpuEnded - minuteStarted) * 1e6 / kFramesPerMinute;
      const double objects = static_cast<double>(engine.ObjectCount());
      const double items = recorder.Checks().LastWhereabouts().InPlay();
      const double rss = StatusMegabytes("VmRSS");
      peakRss = StatusMegabytes("VmHWM");
      std::printf("%4d %8.2f %8.2f %13.1f %13.1f %8.0f %6.0f %8.1f %8.1f %9.1f\n", h, wall, cpu, hourFirstMinute, hourLastMinute,
                  objects, items, HeapMegabytes(), rss, peakRss);
      std::fflush(stdout);
      if (h == 1) {
        firstHour = cpu;
        firstMinute = hourFirstMinute;
        objectsAt1h = objects;
        itemsAt1h = items;
        rssAt1h = peakRss;
      }
      lastHour = cpu;
      lastMinute = hourLastMinute;
      objectsAtEnd = objects;
      itemsAtEnd = items;
    }
    recorder.Finish();
    for (const auto& v : recorder.Checks().Verdicts(recorder.Ledger(), 0, "")) ok = ok && v.ok;
  }
  state.counters["hours"] = hours;
  state.counters["first_hour_cpu_s"] = firstHour;
  state.counters["last_hour_cpu_s"] = lastHour;
  state.counters["hour_cost_growth"] = firstHour > 0 ? lastHour / firstHour : 0;
  state.counters["first_minute_us_per_frame"] = firstMinute;
  state.counters["last_minute_us_per_frame"] = lastMinute;
  state.counters["objects_at_1h"] = objectsAt1h;
  state.counters["objects_at_end"] = objectsAtEnd;
  state.counters["items_in_play_at_1h"] = itemsAt1h;
  state.counters["items_in_play_at_end"] = itemsAtEnd;
  state.counters["peak_rss_MB_at_1h"] = rssAt1h;
  state.counters["peak_rss_MB_at_end"] = peakRss;
  state.counters["invariants_ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
