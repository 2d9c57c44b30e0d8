// Selling at steady state: both seller variants working a carrier that is topped up every frame,
// with floating numbers, score icons flying into the money counter and customer payments.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableSellerFloatingImage.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/ScoreMovable.h"
#include "app/Game.h"
#include "tests/support/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

/// Keeps the carrier holding items and pays a customer twice a second.
class Feeder : public Component {
 public:
  // All three references must be set before the first frame runs, since OnUpdate uses them without
  // a check; the benchmark sets them right after adding the component.
  Ref<Vantelo::InventoryManager> carrier;
  Ref<Vantelo::Pools::PickablePoolerSO> kind;
  Ref<Vantelo::Pickables::PickableSellerFloatingText> cashier;
  int frame = 0;
  void OnUpdate() override {
    // At most one item is added per frame, so a larger drop is made up over several frames rather
    // than in one burst.
    if (carrier->Visible().Count() < 6) carrier->AddPickable(*kind->TakeFromPool());
    // The counter is raised before the test, so the first payment falls on the 30th frame and not
    // on the first; 60 frames a second divided by 30 gives the two payments.
    if (++frame % 30 == 0) cashier->AddDolars();
  }
};

// Creates missing parent folders first, because an ofstream does not make them. The stream is a
// temporary, so the file is flushed and closed before the function returns; an existing file is
// replaced.
void Write(const fs::path& root, const std::string& relative, const std::string& text) {
  fs::create_directories((root / relative).parent_path());
  std::ofstream(root / relative) << text;
}

// A complete small project written to disk and loaded as a scene. The type registry is declared
// before the engine, so it is also destroyed after it.
struct SellingYard {
  // The process id keeps two processes running at once out of each other's folder; within one
  // process the destructor clears the folder before the benchmark builds its next yard.
  fs::path dir = fs::temp_directory_path() / ("bench_sellers_" + std::to_string(::getpid()));
  TypeRegistry types;
  std::unique_ptr<Engine> engine;

  SellingYard() {
    Log::SetPrinting(false);
    Write(dir, "build.json", R"({"scenes": ["scenes/Sell.json"]})");
    Write(dir, "data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    Write(dir, "data/MoneyIcon.json", R"({"type": "RuntimeResourceUIVariable"})");
    Write(dir, "templates/ScoreIcon.json",
          R"({"root": {"name": "ScoreIcon", "components": [{"type": "Image"}, {"type": "ScoreMovable"}]}})");
    Write(
        dir, "data/ScorePool.json",
        R"({"type": "ScoreMovablePoolerSO", "fields": {"_maxSize": 30, "_behaviour": "asset:templates/ScoreIcon.json"}})");
    // Joins the icon pool, the counter's place on screen and the money variable. The text seller's
    // IncomeResource names the same Money.json, so one variable is enough to read the income of
    // both.
    Write(dir, "data/Visualizer.json", R"({"type": "ScoreMonitorVisualizer", "fields": {
        "_scoreMovablePool": "asset:data/ScorePool.json", "_scoreUIParentObject": "asset:data/MoneyIcon.json",
        "_resource": "asset:data/Money.json", "_visualizationDuration": 0.4}})");
    Write(dir, "data/IronData.json", R"({"type": "PickableData", "fields": {"SellValue": 3}})");
    Write(
        dir, "templates/Iron.json",
        R"({"root": {"name": "Iron", "components": [{"type": "Pickable", "fields": {"_pickableData": "asset:data/IronData.json"}}]}})");
    Write(
        dir, "data/IronPool.json",
        R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 40, "_behaviour": "asset:templates/Iron.json"}})");
    Write(dir, "templates/Label.json", R"({"root": {"name": "Label", "components": [
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}, {"type": "Text"}]}})");
    Write(
        dir, "data/Labels.json",
        R"({"type": "TextPoolerSO", "fields": {"_maxSize": 30, "_behaviour": "asset:templates/Label.json"}})");
    // References starting with "asset:" are paths below the assets folder and must match the files
    // written above; those starting with "#" name an "id" within this scene, as "#stack" does for
    // the carrier's child.
    Write(dir, "scenes/Sell.json", R"({"objects": [
      {"name": "Camera", "position": [0, 5, -10], "rotation": [20, 0, 0], "components": [{"type": "Camera", "fields": {"main": true}}]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "MoneyIcon", "id": "icon", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [64, 64], "anchoredPosition": [-100, -60]}},
          {"type": "Image"},
          {"type": "ResourceUI", "fields": {"ResourceImageScalable": "#icon", "_runtimeResourceUIVariable": "asset:data/MoneyIcon.json"}}]},
        {"name": "MoneyText", "id": "text", "components": [{"type": "Text"},
          {"type": "IntVariableMonitor", "fields": {"_monitorVariable": "asset:data/Money.json", "_monitorText": "#text"}}]}]},
      {"name": "Carrier", "id": "carrier", "components": [{"type": "BoxCollider"},
        {"type": "InventoryManager", "fields": {"objectType": "NPC",
          "_inventoryVisible": {"stackingPoint": "#stack", "_rowColumnHeight": {"RowCount": 2, "ColumnCount": 2, "HeightCount": 3, "HeightOffset": 0.3, "RowColumnOffset": 0.5}},
          "_inventoryInvisible": {"stackingPoint": "#stack", "_capacity": 3}}}],
       "children": [{"name": "Stack", "id": "stack", "position": [0, 1, 0]}]},
      {"name": "TextSeller", "position": [4, 0, 0], "components": [{"type": "PickableSellerFloatingText", "fields": {
        "IncomeResource": "asset:data/Money.json", "_jumpDuration": 0.5, "_jumpHeight": 2, "_sellRate": 10,
        "_textPooler": "asset:data/Labels.json", "_feedbackXRandomRange": 1, "_feedbackUpMovementDistance": 3,
        "_feedbackShownDuration": 1, "amountToSell": 250}}]},
      {"name": "ImageSeller", "position": [-4, 0, 0], "components": [{"type": "PickableSellerFloatingImage", "fields": {
        "_jumpDuration": 0.5, "_jumpHeight": 2, "_sellRate": 10, "_scoreMonitorVisualizer": "asset:data/Visualizer.json"}}]}]})");
    // The JSON names its components and assets by type, so the types are registered before the
    // engine loads the scene.
    app::RegisterAllTypes(types);
    EngineConfig config;
    config.assetsDir = dir;
    config.persistentDir = dir / "save";
    config.fixedFrameTime = 1.0f / 60;
    engine = std::make_unique<Engine>(config, types);
    // Load takes an index into the build order, so the order is read first; index 0 is Sell.json,
    // the one scene listed.
    engine->Scenes().ReadBuildOrder();
    engine->Scenes().Load(0);
  }
  ~SellingYard() {
    // Members are destroyed after this body has run, so without the explicit reset the folder,
    // with the save directory inside it, would be deleted under a live engine.
    engine.reset();
    fs::remove_all(dir);
  }
};

// Sets up the feeder and both sellers, runs them until their load has settled, then times single
// frames. Allocations are averaged per frame, while money and icons are read once at the end.
void BM_SellingBothVariants(benchmark::State& state) {
  SellingYard yard;
  Engine& e = *yard.engine;
  GameObject* carrierObject = e.Find("Carrier");
  auto* feeder = e.CreateObject("Feeder")->AddComponent<Feeder>();
  feeder->carrier = carrierObject->GetComponent<Vantelo::InventoryManager>();
  feeder->kind = e.Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/IronPool.json");
  feeder->cashier = e.Find("TextSeller")->GetComponent<Vantelo::Pickables::PickableSellerFloatingText>();
  // Eight items to start with, two above the count at which the feeder begins to add more.
  for (int i = 0; i < 8; ++i) feeder->carrier->AddPickable(*feeder->kind->TakeFromPool());
  Collider& collider = *carrierObject->GetComponent<Collider>();
  // The sellers stand 4 units to either side of the carrier and have no collider in the scene, so
  // the trigger reports are made by hand. No exit is reported, so the carrier counts as present
  // throughout.
  e.Find("TextSeller")->GetComponent<Vantelo::Pickables::PickableSellerBase>()->OnTriggerEnter(collider);
  e.Find("ImageSeller")->GetComponent<Vantelo::Pickables::PickableSellerBase>()->OnTriggerEnter(collider);
  // At 1/60 s a frame this is 1,800 frames, in which the feeder makes 60 customer payments.
  e.Simulate(30.0f);  // warm: pools, tween slots and lists have grown to their working size
  auto* money = e.Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
  // Read after the warm-up, so money_earned leaves out what was sold during it.
  const int moneyBefore = money->RuntimeValue();
  uint64_t allocations = 0;
  for (auto _ : state) {
    testing_support::AllocationScope scope;
    e.Step();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // A total over the run, not a rate: it grows with the number of iterations the library chooses.
  state.counters["money_earned"] = money->RuntimeValue() - moneyBefore;
  state.counters["score_icons"] = e.CountObjectsOfType<Vantelo::ScoreMovable>(true);
}
BENCHMARK(BM_SellingBothVariants)->Unit(benchmark::kMicrosecond);

}  // namespace
