// A payment count-up into an unlocker at steady state: the wallet debited every frame, a coin visual
// thrown every frame from its pool, the label and bar updated. Argument 1: the payment is also kept in
// a saved variable (as the yard's unlocker does), written at every step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Unlocker.h"
#include "tests/support/AllocationCounter.h"
#include "bench/support/FrameworkEngine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"
#include "platform/physics/Collider.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Writes the assets of a worker with a wallet and a gate that takes payment. The two variants
// differ in a single field of the Unlocker; GatePaid.json is written in both, but is referred to
// in the saved one alone.
void WriteScene(const fs::path& assets, bool savedPayment) {
  Files::WriteAllText(assets / "build.json", R"({"scenes": ["scenes/S.json"]})");
  Files::WriteAllText(assets / "data/Input.json", R"({"type": "InputChannelSO"})");
  Files::WriteAllText(assets / "data/Move.json", R"({"type": "MovementDataSO"})");
  Files::WriteAllText(assets / "data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
  Files::WriteAllText(assets / "data/GatePaid.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "gate"}})");
  Files::WriteAllText(assets / "templates/Coin.json", R"({"root": {"name": "Coin", "components": [{"type": "PickableResource"}]}})");
  Files::WriteAllText(assets / "data/CoinPool.json",
                      R"({"type": "PickableResourcePoolerSO", "fields": {"_maxSize": 60, "_behaviour": "asset:templates/Coin.json"}})");
  // The literal is cut after _requiredResource so that the optional field can be spliced in: with
  // savedPayment the text goes on with a comma and _savedPayment, otherwise with the closing
  // braces directly. The std::string around the choice is needed because two plain character
  // pointers cannot be joined with +.
  Files::WriteAllText(assets / "scenes/S.json", R"({"objects": [
    {"name": "Worker", "id": "w", "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
      {"type": "ArcadeIdleMover", "fields": {"_rbd": "#w", "_movementDataSO": "asset:data/Move.json", "_inputChannelSo": "asset:data/Input.json"}},
      {"type": "InventoryManager", "fields": {"_arcadeIdleMover": "#w"}},
      {"type": "ResourceSpender", "fields": {"_visualFeedbackSpawnRate": 10, "_jumpHeight": 1, "_jumpDuration": 0.5,
        "_resourceSpenderDatas": [{"SpendingResourcePool": "asset:data/CoinPool.json", "ResourceVariable": "asset:data/Money.json"}]}}]},
    {"name": "Gate", "position": [6, 0, 0], "components": [
      {"type": "Unlocker", "fields": {"_resourceCountText": "#label", "_progressBar": "#bar", "_neededResource": "asset:data/CoinPool.json",
        "_spendingEase": "Linear", "_spendingSpeed": 100, "_requiredResource": 99999)" +
                          std::string(savedPayment ? R"(, "_savedPayment": "asset:data/GatePaid.json")" : "") + R"(}}],
      "children": [{"name": "Label", "id": "label", "components": [{"type": "Text"}]},
                   {"name": "Bar", "id": "bar", "components": [{"type": "Image", "fields": {"type": "Filled"}}]}]}]})");
}

// Starts one payment by hand, lets it run past its start-up phase, then times frames in the middle
// of the count-up. The counters also show whether the payment was really running while it was
// measured.
void BM_UnlockerPaymentCountUp(benchmark::State& state) {
  Log::SetPrinting(false);
  const fs::path root = fs::temp_directory_path() / "hf-bench-spending";
  // Both arguments use the same folder name, so each run begins by clearing it.
  fs::remove_all(root);
  WriteScene(root / "assets", state.range(0) == 1);
  {
    bench::FrameworkEngine world(root);
    Engine& engine = world.engine();
    auto* money = engine.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    // About ten times the 99,999 the gate asks for, so the wallet does not limit the payment.
    money->SetRuntimeValue(1000000);
    auto* unlocker = engine.FindObjectOfType<Vantelo::Unlocker>();
    // The gate is 6 units from the worker and has no collider in the scene, so the entry is
    // reported directly instead of coming from physics.
    unlocker->OnTriggerEnter(*engine.Find("Worker")->GetComponent<Collider>());
    // These 5 s are 300 frames of the count-up; with the 3,000 measured ones that makes 3,300 of
    // its 6,000.
    engine.Simulate(5.0f);  // warm: the coin pool and the tween slots have grown to their working size
    uint64_t allocations = 0;
    // Taken after the warm-up, so paid_per_frame covers the measured frames alone.
    const int paidBefore = unlocker->CollectedResource();
    for (auto _ : state) {
      testing_support::AllocationScope scope;
      engine.Step();
      allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["paid_per_frame"] =
        static_cast<double>(unlocker->CollectedResource() - paidBefore) / static_cast<double>(state.iterations());
    state.counters["coins_alive"] =
        static_cast<double>(engine.CountObjectsOfType<Vantelo::Pickables::PickableResource>(true));
    // A 1 means the count-up outlasted the measurement. With a 0, some of the timed frames may
    // have had no payment in them, and the averages would come out too low.
    state.counters["still_paying"] = unlocker->SpendingTween().IsAlive() ? 1 : 0;
  }
  // Runs after the block above has destroyed the engine, so nothing in it still uses the folder.
  fs::remove_all(root);
}
// The count-up runs 100 s (6,000 frames); the iterations stay inside it.
BENCHMARK(BM_UnlockerPaymentCountUp)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
