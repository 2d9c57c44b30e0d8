/*
 * Prepares a running scene for tests about carrying items: it writes the assets, loads the scene
 * that refers to them, then fetches the carrier, the input channel and the pools. The files form a
 * chain in which a pool names a template and the template names its data. Tests extend the scene
 * by overriding ExtraObjects and drive the carrier with Move and Stop.
 */
#pragma once

#include "Vantelo/ArcadeIdleHelper.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "Vantelo/VanteloTypes.h"
#include "tests/support/EngineFixture.h"

/// A carrier (mover, visible 2x2x3 grid, hidden capacity 3) and three kinds: "Iron" and "Box" visible,
/// "Gem" hidden, each with its pool. The joystick channel drives the carrier's stopped state.
class CarryFixture : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(platform::TypeRegistry& types) override { Vantelo::RegisterVanteloTypes(types); }
  // The order matters: the base fixture comes first, then the files, then the build order, and the
  // load last, since each of these relies on what came before.
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("data/Move.json", R"({"type": "MovementDataSO", "fields": {"SideMoveSpeed": 4, "ForwardMoveSpeed": 4}})");
    // The kinds differ in name and visibility alone. A pool's limit of 20 is above the carrier's 2
    // x 2 x 3 = 12 visible places plus 3 hidden ones, so the carrier fills up before a pool runs
    // out.
    for (const char* kind : {"Iron", "Box", "Gem"}) {
      const std::string k = kind;
      WriteAsset("data/" + k + "Data.json", std::string(R"({"type": "PickableData", "fields": {"IsVisible": )") +
                                                (k == "Gem" ? "false" : "true") + R"(, "SellValue": 3}})");
      WriteAsset("templates/" + k + ".json", R"({"root": {"name": ")" + k +
                                                 R"(", "components": [{"type": "Pickable", "fields": {"_pickableData": "asset:data/)" +
                                                 k + R"(Data.json"}}]}})");
      WriteAsset("data/" + k + "Pool.json",
                 R"({"type": "PickablePoolerSO", "fields": {"_maxSize": 20, "_behaviour": "asset:templates/)" + k + R"(.json"}})");
    }
    WriteAsset("build.json", R"({"scenes": ["scenes/C.json"]})");
    // Both inventories stack at the same point. ExtraObjects is called here, from SetUp and not
    // from a constructor, so a derived fixture's override takes effect.
    WriteAsset("scenes/C.json", R"({"objects": [{"name": "Carrier", "id": "c", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider"},
        {"type": "ArcadeIdleMover", "fields": {"_rbd": "#c", "_movementDataSO": "asset:data/Move.json", "_inputChannelSo": "asset:data/Input.json"}},
        {"type": "InventoryManager", "fields": {"_arcadeIdleMover": "#c",
          "_inventoryVisible": {"stackingPoint": "#stack", "_rowColumnHeight": {"RowCount": 2, "ColumnCount": 2, "HeightCount": 3, "HeightOffset": 0.3, "RowColumnOffset": 0.5}},
          "_inventoryInvisible": {"stackingPoint": "#stack", "_capacity": 3}}}],
      "children": [{"name": "Stack", "id": "stack"}]})" + ExtraObjects() + "}");
    // Load(0) takes its scene from the build order, which was written just above and has to be
    // read first.
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    carrier = engine().FindObjectOfType<Vantelo::InventoryManager>();
    // Uses the same path as the mover's field in the scene, so what Move and Stop send reaches the
    // carrier.
    channel = engine().Assets().LoadAsset<Vantelo::DataAssets::Channels::InputChannelSO>("data/Input.json");
    iron = Pool("Iron");
    box = Pool("Box");
    gem = Pool("Gem");
  }
  /// Closes the scene's object list; override to add objects first: `, {...}, {...}]`.
  virtual std::string ExtraObjects() { return "]"; }

  Vantelo::Pools::PickablePoolerSO* Pool(const std::string& kind) {
    return engine().Assets().LoadAsset<Vantelo::Pools::PickablePoolerSO>("data/" + kind + "Pool.json");
  }
  void Move() { channel->OnJoystickUpdated({1, 0}); }
  // A zero joystick vector means standing still; Move sends a non-zero one.
  void Stop() { channel->OnJoystickUpdated({0, 0}); }

  Vantelo::InventoryManager* carrier = nullptr;
  Vantelo::DataAssets::Channels::InputChannelSO* channel = nullptr;
  Vantelo::Pools::PickablePoolerSO* iron = nullptr;
  Vantelo::Pools::PickablePoolerSO* box = nullptr;
  Vantelo::Pools::PickablePoolerSO* gem = nullptr;
};
