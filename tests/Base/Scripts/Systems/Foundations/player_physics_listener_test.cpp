/*
 * Drives a worker through a trigger box with joystick input and counts the calls its zone
 * components receive. Each run writes a small scene and its assets, loads them, and then steers
 * through the input channel that the worker's mover also refers to. The zone components are
 * created by the scene loader, so they report through global counters, which are reset before each
 * load.
 */
#include <gtest/gtest.h>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/Foundations/PlayerPhysicsListener.h"
#include "Vantelo/VanteloTypes.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

int g_enters = 0, g_exits = 0, g_childEnters = 0;

class EnterZone : public Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  // The comparison adds 1 for a real mover and 0 for null, so a call without a mover would not be
  // counted.
  void TriggerEnter(Vantelo::ArcadeIdleMover* other) override { g_enters += other != nullptr; }
};
class EnterExitZone : public EnterZone, public ITriggerExit<Vantelo::ArcadeIdleMover> {
 public:
  void TriggerExit(Vantelo::ArcadeIdleMover* other) override { g_exits += other != nullptr; }
};
// Sits on a child that has no collider of its own, to show that triggers are not passed down from
// the parent.
class ChildZone : public Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  void TriggerEnter(Vantelo::ArcadeIdleMover*) override { ++g_childEnters; }
};

class TriggerDispatchTest : public EngineFixture {
 protected:
  // The scene JSON names components by these strings, so they have to be registered before Build
  // loads it.
  void RegisterTypes(TypeRegistry& types) override {
    Vantelo::RegisterVanteloTypes(types);
    RegisterBaseTypes(types);
    types.Component<EnterZone>("EnterZone");
    types.Component<EnterExitZone>("EnterExitZone");
    types.Component<ChildZone>("ChildZone");
  }
  void Build(const std::string& zoneType) {
    g_enters = g_exits = g_childEnters = 0;
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("data/Move.json", R"({"type": "MovementDataSO", "fields": {"SideMoveSpeed": 4, "ForwardMoveSpeed": 4}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/T.json"]})");
    // The zone is 2 wide around x = 3, so it spans x from 2 to 4, and the worker starts at x = 0.
    // Gravity is off because the scene has no floor to hold the worker up.
    WriteAsset("scenes/T.json", R"({"objects": [
      {"name": "Worker", "id": "w", "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}},
        {"type": "ArcadeIdleMover", "fields": {"_rbd": "#w", "_movementDataSO": "asset:data/Move.json", "_inputChannelSo": "asset:data/Input.json"}},
        {"type": "PlayerPhysicsListener"}]},
      {"name": "Zone", "position": [3, 1, 0], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}, {"type": ")" + zoneType + R"("}],
       "children": [{"name": "Child", "components": [{"type": "ChildZone"}]}]}]})");
    // Load(0) refers to a position in the build list, so the list just written has to be read
    // first.
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    channel = engine().Assets().LoadAsset<Vantelo::DataAssets::Channels::InputChannelSO>("data/Input.json");
  }
  Vantelo::DataAssets::Channels::InputChannelSO* channel = nullptr;
};

TEST_F(TriggerDispatchTest, EnterRepeatsEveryPhysicsStepWhileInsideAndExitOnlyWhereImplemented) {
  for (const char* zone : {"EnterZone", "EnterExitZone"}) {
    // The framework has already run SetUp once, so the engine is torn down and rebuilt to give
    // each zone type a fresh world. The framework's closing TearDown then matches the last SetUp.
    TearDown();
    SetUp();
    Build(zone);
    channel->OnJoystickUpdated({1, 0});
    Simulate(0.75f);  // 3 units: inside the zone
    channel->OnJoystickUpdated({0, 0});
    const int entered = g_enters;
    EXPECT_GE(entered, 1) << zone;
    Simulate(0.5f);  // standing inside: 25 more physics steps
    // 25 steps in half a second means one every 0.02 s; the tolerance of 1 covers a step that
    // falls on the edge of the interval.
    EXPECT_NEAR(g_enters - entered, 25, 1) << zone;
    channel->OnJoystickUpdated({1, 0});
    // At 4 units a second this adds 6 units, from x = 3 to about 9, well past the zone's far side
    // at 4.
    Simulate(1.5f);  // out the other side
    EXPECT_EQ(g_exits, std::string(zone) == "EnterExitZone" ? 1 : 0) << zone;
    EXPECT_EQ(g_childEnters, 0) << "a listener on a child of the zone's collider object heard the worker";
  }
}

}  // namespace
