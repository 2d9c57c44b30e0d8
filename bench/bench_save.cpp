// What a save costs, and what it adds to the frames that contain one.
//
// - BM_SaveSixteenVariables: SaveAll, as pause, quit and the level hand-over do it: the values captured
//   and written at once (the atomic replace, its flushes and the last good copy), waited for.
// - BM_WriteTheFileOnTheFrame: the file written on the calling thread (Files::WriteAllText of the same
//   text), as a save inside a frame costs when it does not go to the background writer.
// - BM_SaveInBackground: what a save on the timer or after a purchase costs the frame: the values
//   captured and handed to the background writer, which writes them on its own thread.
// - BM_BotPlaysWithSaves/pace:P/minutes:M: the bot plays the game from a fresh save in a data folder
//   on disk for M simulated minutes (1/60 s a frame); each frame is timed, and the counters give
//   the frames that handed a save over and the longest and median frame with and without one (and the
//   99th and 99.9th percentiles without, what a busy machine's slow frames take anyway). Pace 0
//   runs as fast as it can, as headless runs do: the timer's saves come every few milliseconds and wait
//   for the one before, which a busy disk may not have written yet. Pace 1 spaces the frames 1 ms apart
//   (a window's frame takes 16.7): the disk then keeps up, as it does in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "app/Game.h"
#include "autoplay/Autoplayer.h"
#include "bench/support/FrameworkEngine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/JsonUtility.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
namespace fs = std::filesystem;
using Vantelo::DataAssets::SaveManager;
using Vantelo::DataAssets::SaveableRuntimeIntVariable;

namespace {

/// A scene with a save manager of sixteen variables, its data folder on disk.
struct SixteenVariables {
  fs::path root = fs::temp_directory_path() / ("hf-bench-save-" + std::to_string(::getpid()));
  std::unique_ptr<bench::FrameworkEngine> world;
  SaveManager* manager = nullptr;
  SaveableRuntimeIntVariable* money = nullptr;

  SixteenVariables() {
    Log::SetPrinting(false);
    fs::remove_all(root);
    std::string list;
    for (int i = 0; i < 16; ++i) {
      Files::WriteAllText(root / "assets" / "data" / ("V" + std::to_string(i) + ".json"),
                          R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "guid-)" + std::to_string(i) +
                              R"(", "_initialValue": 1000}})");
      list += std::string(i ? "," : "") + "\"asset:data/V" + std::to_string(i) + ".json\"";
    }
    Files::WriteAllText(root / "assets" / "scenes" / "S.json",
                        R"({"objects": [{"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": [)" +
                            list + "]}}]}]}");
    Files::WriteAllText(root / "assets" / "build.json", R"({"scenes": ["scenes/S.json"]})");
    world = std::make_unique<bench::FrameworkEngine>(root);
    world->engine().Step();
    manager = world->engine().FindObjectOfType<SaveManager>();
    money = world->engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/V0.json");
  }
  ~SixteenVariables() {
    world.reset();
    fs::remove_all(root);
  }
};

void BM_SaveSixteenVariables(benchmark::State& state) {
  SixteenVariables save;
  int i = 0;
  for (auto _ : state) {
    save.money->SetRuntimeValue(++i);
    benchmark::DoNotOptimize(save.manager->SaveAll());
  }
}
BENCHMARK(BM_SaveSixteenVariables)->Unit(benchmark::kMicrosecond);

void BM_WriteTheFileOnTheFrame(benchmark::State& state) {
  SixteenVariables save;
  save.manager->SaveAll();
  const std::string text = Files::ReadAllText(SaveManager::SavePath()).value_or("{}");
  for (auto _ : state) benchmark::DoNotOptimize(Files::WriteAllText(SaveManager::SavePath(), text));
}
BENCHMARK(BM_WriteTheFileOnTheFrame)->Unit(benchmark::kMicrosecond);

void BM_SaveInBackground(benchmark::State& state) {
  SixteenVariables save;
  int i = 0;
  for (auto _ : state) {
    save.money->SetRuntimeValue(++i);
    save.manager->SaveInBackground();
  }
  save.world->engine().Writer().WaitForAll();
}
BENCHMARK(BM_SaveInBackground)->Unit(benchmark::kMicrosecond);

void BM_BotPlaysWithSaves(benchmark::State& state) {
  const auto pace = std::chrono::milliseconds(state.range(0));
  Log::SetPrinting(false);
  const fs::path data = fs::temp_directory_path() / ("hf-bench-bot-save-" + std::to_string(::getpid()));
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    fs::remove_all(data);
    TypeRegistry types;
    app::RegisterAllTypes(types);
    EngineConfig config;
    config.assetsDir = fs::path(HF_SOURCE_DIR) / "assets";
    config.persistentDir = data;
    config.dataDir = data;
    config.fixedFrameTime = 1.0f / 60;
    Engine engine(config, types);
    engine.Input().SetPointerSource(std::make_unique<autoplay::Autoplayer>(engine, 0));
    engine.Scenes().ReadBuildOrder();
    engine.Scenes().Load(0);
    std::vector<double> with, without;
    for (int64_t frame = 0; frame < state.range(1) * 60 * 60; ++frame) {
      const uint64_t before = engine.Writer().HandedIn();
      const Clock::time_point start = Clock::now();
      engine.Step();
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      (engine.Writer().HandedIn() != before ? with : without).push_back(us);
      if (pace.count() > 0) std::this_thread::sleep_until(start + pace);
    }
    engine.Writer().WaitForAll();
    auto quantile = [](std::vector<double> v, double q) {
      if (v.empty()) return 0.0;
      const auto at = v.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(v.size() - 1));
      std::nth_element(v.begin(), at, v.end());
      return *at;
    };
    auto median = [&](const std::vector<double>& v) { return quantile(v, 0.5); };
    // The first second loads the scenes: steady play is what a save would hitch.
    without.erase(without.begin(), without.begin() + std::min<std::size_t>(60, without.size()));
    state.counters["frames_with_save"] = static_cast<double>(with.size());
    double total = 0;
    for (double us : with) total += us;
    state.counters["all_frames_with_save_ms"] = total / 1000;
    state.counters["longest_with_save_us"] = with.empty() ? 0 : *std::max_element(with.begin(), with.end());
    state.counters["median_with_save_us"] = median(with);
    state.counters["longest_without_us"] = *std::max_element(without.begin(), without.end());
    state.counters["median_without_us"] = median(without);
    // How long the slowest frames of a busy machine take anyway, saves or not.
    state.counters["p99_without_us"] = quantile(without, 0.99);
    state.counters["p999_without_us"] = quantile(without, 0.999);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_BotPlaysWithSaves)
    ->Args({0, 10})
    ->Args({1, 10})
    ->Args({0, 60})
    ->ArgNames({"pace", "minutes"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
