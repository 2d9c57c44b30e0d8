/*
 * Builds a small paying scene for tests: a worker who can spend, a gate that takes payment, and
 * objects that show whether the gate has opened. Load writes the assets and the scene as JSON,
 * loads the scene, looks up the objects and runs one frame; the other helpers use the pointers it
 * fills, so it has to come first. Tests then drive the gate through contact calls and the worker
 * through the input channel, and read the results from the shared assets, the label, the bar and
 * the probe.
 */
#pragma once

#include <string>

#include "Vantelo/DataAssets/Channels/InputChannelSO.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/ResourceSpender.h"
#include "Vantelo/Unlocker.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Activator.h"
#include "tests/support/EngineFixture.h"

/// Counts the calls an authored event makes to it.
class UnlockProbe : public platform::Component {
 public:
  // A count and not a flag, so that a test can tell one unlock event from a repeated one.
  int hits = 0;
  void Hit() { ++hits; }
};

/// A worker with a wallet of two resources (coins paying into money, gems) and a gate that costs
/// coins, with its label and bar, and whose unlock reveals a hidden area and calls a probe. The gate
/// has no collider: tests start and end the contact themselves, with the worker's collider.
class SpendingFixture : public testing_support::EngineFixture {
 protected:
  struct Gate {
    int price = 100;
    // Goes into the gate's `_spendingSpeed`; std::to_string writes 2 as 2.000000.
    float seconds = 2;
    // Pasted between quotes into the scene text, so it must be a name the field can read.
    std::string ease = "Linear";
    // Set on the worker's ResourceSpender, not on the gate.
    int visualRate = 10;
    /// Keeps the payment in a saved variable that a save manager lists with the money.
    bool saved = false;
    /// Links the factory, as an iron-paid gate's factory does.
    bool linkFactory = false;
  };

  // The scene text names types and operations by string, so "UnlockProbe" and "Hit" must match
  // what `_onUnlocked` says below.
  void RegisterTypes(platform::TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    types.Component<UnlockProbe>("UnlockProbe").Operation("Hit", &UnlockProbe::Hit);
  }

  // With nothing appended the wallet holds the coin entry alone; a test that wants gems in it
  // passes a second entry.
  void Load(const Gate& gate) { Load(gate, ""); }
  /// `moreSpenderData` is appended to the wallet's list (", {...}").
  void Load(const Gate& gate, const std::string& moreSpenderData) {
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("data/Move.json", R"({"type": "MovementDataSO", "fields": {"SideMoveSpeed": 4, "ForwardMoveSpeed": 4}})");
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money"}})");
    WriteAsset("data/Gems.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "gems"}})");
    // Written in each case, but the scene refers to it only when `saved` is set.
    WriteAsset("data/GatePaid.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "gatePaid"}})");
    // Gives each visual a template and a pool that copies it: "Coin" becomes templates/Coin.json
    // and data/CoinPool.json.
    for (const char* visual : {"Coin", "Gem"}) {
      const std::string v = visual;
      WriteAsset("templates/" + v + ".json", R"({"root": {"name": ")" + v + R"(", "components": [{"type": "PickableResource"}]}})");
      WriteAsset("data/" + v + "Pool.json",
                 R"({"type": "PickableResourcePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/)" + v + R"(.json"}})");
    }
    WriteAsset("build.json", R"({"scenes": ["scenes/S.json"]})");
    // A "#" reference points to an object's id within this scene, an "asset:" reference to a file
    // written above. The raw string is closed and reopened wherever a Gate value is pasted in.
    // Gravity is off for the worker because the scene has no floor. The coin pool stands both in
    // the wallet entry and in the gate's `_neededResource`, which ties the price to the money.
    // Without `saved` the `_savedPayment` field is left out, its leading comma included, and the
    // save list is empty, so the money is not listed either.
    WriteAsset("scenes/S.json", R"({"objects": [
      {"name": "Worker", "id": "w", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
        {"type": "ArcadeIdleMover", "fields": {"_rbd": "#w", "_movementDataSO": "asset:data/Move.json", "_inputChannelSo": "asset:data/Input.json"}},
        {"type": "InventoryManager", "fields": {"_arcadeIdleMover": "#w",
          "_inventoryVisible": {"stackingPoint": "#w", "_rowColumnHeight": {"RowCount": 1, "ColumnCount": 1, "HeightCount": 5}},
          "_inventoryInvisible": {"stackingPoint": "#w", "_capacity": 5}}},
        {"type": "ResourceSpender", "fields": {"_visualFeedbackSpawnRate": )" + std::to_string(gate.visualRate) + R"(,
          "_jumpHeight": 1, "_jumpDuration": 0.5,
          "_resourceSpenderDatas": [{"SpendingResourcePool": "asset:data/CoinPool.json", "ResourceVariable": "asset:data/Money.json"})" +
                                         moreSpenderData + R"(]}}]},
      {"name": "Gate", "id": "gate", "position": [10, 0, 0], "components": [
        {"type": "Unlocker", "fields": {
          "_onUnlocked": [{"target": "#area", "component": "Activator", "operation": "Activate"},
                          {"target": "#probe", "component": "UnlockProbe", "operation": "Hit"}],
          "_resourceCountText": "#label", "_progressBar": "#bar", "_neededResource": "asset:data/CoinPool.json",
          "_spendingEase": ")" + gate.ease + R"(", "_spendingSpeed": )" + std::to_string(gate.seconds) + R"(,
          "_requiredResource": )" + std::to_string(gate.price) +
                                         (gate.saved ? R"(, "_savedPayment": "asset:data/GatePaid.json")" : "") + R"(}}],
        "children": [{"name": "Label", "id": "label", "components": [{"type": "Text", "fields": {"text": "authored"}}]},
                     {"name": "Bar", "id": "bar", "components": [{"type": "Image", "fields": {"type": "Filled"}}]}]},
      {"name": "Factory", "id": "factory", "components": [{"type": "PickableSourceSpawner"}]},
      {"name": "Area", "id": "area", "active": false, "components": [{"type": "Activator"}]},
      {"name": "Probe", "id": "probe", "components": [{"type": "UnlockProbe"}]},
      {"name": "Save", "components": [{"type": "SaveManager", "fields": {"_saveables": [)" +
                                         (gate.saved ? R"("asset:data/Money.json", "asset:data/GatePaid.json")" : "") + R"(]}}]}]})");
    // The build order was written just above and has to be read before a scene can be loaded by
    // its index.
    engine().Scenes().ReadBuildOrder();
    // A failed assertion returns from Load only: the calling test goes on, with the pointers below
    // still null.
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    // What a linked factory does when it is created, before the first frame restores the save.
    if (gate.linkFactory)
      engine().FindObjectOfType<Vantelo::Unlocker>()->pickableCollectorStockpiler =
          engine().Find("Factory")->GetComponent<Vantelo::Pickables::PickableCollectorBase>();
    worker = engine().Find("Worker");
    collider = worker->GetComponent<platform::Collider>();
    spender = worker->GetComponent<Vantelo::ResourceSpender>();
    unlocker = engine().FindObjectOfType<Vantelo::Unlocker>();
    // The label starts as "authored", so a test can see whether the gate has rewritten it.
    label = engine().Find("Label")->GetComponent<platform::Text>();
    bar = engine().Find("Bar")->GetComponent<platform::Image>();
    // The area starts inactive, hence the `true`; its Activator leads to the object that the
    // unlock switches on.
    area = &engine().FindObjectOfType<platform::Activator>(true)->gameObject();
    probe = engine().FindObjectOfType<UnlockProbe>();
    // The scene already uses these assets, and loading them by path gives the same instances, so a
    // change made through these pointers reaches the components.
    channel = engine().Assets().LoadAsset<Vantelo::DataAssets::Channels::InputChannelSO>("data/Input.json");
    money = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Money.json");
    gems = engine().Assets().LoadAsset<Vantelo::DataAssets::SaveableRuntimeIntVariable>("data/Gems.json");
    coins = engine().Assets().LoadAsset<Vantelo::Pools::PickableResourcePoolerSO>("data/CoinPool.json");
    gemVisuals = engine().Assets().LoadAsset<Vantelo::Pools::PickableResourcePoolerSO>("data/GemPool.json");
    // With `saved` this first frame restores the payment, so a test begins after the restore and
    // the factory link is already in place.
    Step();
  }

  // Calls the gate's handler directly, so contact begins and ends exactly when the test says,
  // wherever the worker stands.
  void Enter() { unlocker->OnTriggerEnter(*collider); }
  void Leave() { unlocker->OnTriggerExit(*collider); }
  // Sends the input through the channel asset named in the mover's `_inputChannelSo`; Stop sends a
  // zero vector the same way.
  void Move() { channel->OnJoystickUpdated({1, 0}); }
  void Stop() { channel->OnJoystickUpdated({0, 0}); }

  // These pointers own nothing: the engine holds the objects and assets, and they are null until
  // Load has run.
  platform::GameObject* worker = nullptr;
  platform::Collider* collider = nullptr;
  Vantelo::ResourceSpender* spender = nullptr;
  Vantelo::Unlocker* unlocker = nullptr;
  platform::Text* label = nullptr;
  platform::Image* bar = nullptr;
  /// Hidden until the unlock reveals it.
  platform::GameObject* area = nullptr;
  UnlockProbe* probe = nullptr;
  Vantelo::DataAssets::Channels::InputChannelSO* channel = nullptr;
  Vantelo::DataAssets::SaveableRuntimeIntVariable* money = nullptr;
  Vantelo::DataAssets::SaveableRuntimeIntVariable* gems = nullptr;
  Vantelo::Pools::PickableResourcePoolerSO* coins = nullptr;
  // The default wallet does not refer to this pool; it matters once a test appends a gem entry.
  Vantelo::Pools::PickableResourcePoolerSO* gemVisuals = nullptr;
};
