// Cost of one save of the game's saveable variables, with the atomic replace of the save file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "bench/support/FrameworkEngine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Writes a small project of sixteen variables and one scene whose SaveManager lists them all,
// starts it outside the timed loop, then times one value change plus one SaveAll per iteration.
void BM_SaveSixteenVariables(benchmark::State& state) {
  Log::SetPrinting(false);
  const fs::path root = fs::temp_directory_path() / "hf-bench-save";
  fs::remove_all(root);
  std::string list;
  for (int i = 0; i < 16; ++i) {
    // The index goes into both the file name and _guid, so V3.json carries guid-3 and no two
    // variables share an identity.
    Files::WriteAllText(root / "assets" / "data" / ("V" + std::to_string(i) + ".json"),
                        R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "guid-)" + std::to_string(i) +
                            R"(", "_initialValue": 1000}})");
    // The comma comes before each entry except the first, which keeps the JSON array valid.
    list += std::string(i ? "," : "") + "\"asset:data/V" + std::to_string(i) + ".json\"";
  }
  Files::WriteAllText(root / "assets" / "scenes" / "S.json",
                      R"({"objects": [{"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": [)" +
                          list + "]}}]}]}");
  Files::WriteAllText(root / "assets" / "build.json", R"({"scenes": ["scenes/S.json"]})");
  {
    // The enclosing block ends before the folder is removed, so the engine is gone by then.
    bench::FrameworkEngine world(root);
    Engine& engine = world.engine();
    engine.Step();
    auto* manager = engine.FindObjectOfType<Vantelo::DataAssets::SaveManager>();
    auto* money = engine.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/V0.json");
    int i = 0;
    for (auto _ : state) {
      // The value runs 1, 2, 3 and so on, so no save repeats the state of the one before.
      money->SetRuntimeValue(++i);
      benchmark::DoNotOptimize(manager->SaveAll());
    }
  }
  fs::remove_all(root);
}
BENCHMARK(BM_SaveSixteenVariables)->Unit(benchmark::kMicrosecond);

}  // namespace
