/*
 * Tests how keyboard steering and an on-screen joystick share one input channel. Keys and a
 * programmatic pointer are pressed from the test, the engine is stepped frame by frame, and each
 * value the channel announces is recorded as text. Comparing the whole record checks the number
 * and order of the updates as well as their values.
 */
#include <gtest/gtest.h>

#include "Vantelo/KeyboardSteering.h"
#include "Vantelo/UIJoystick.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerSource.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using Vantelo::DataAssets::Channels::InputChannelSO;

namespace {

/// A joystick and keyboard steering on one channel, with every `JoystickUpdate` recorded.
class KeyboardSteeringTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    types.Component<Vantelo::UIJoystick>("UIJoystick");
    types.Component<Vantelo::KeyboardSteering>("KeyboardSteering");
    types.Asset<InputChannelSO>("InputChannelSO");
  }
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("build.json", R"({"scenes": ["scenes/K.json"]})");
    WriteAsset("scenes/K.json", R"({"objects": [
      {"name": "Base", "id": "base", "components": [{"type": "CanvasGroup"}], "children": [{"name": "Knob"}]},
      {"name": "Input", "components": [
        {"type": "UIJoystick", "fields": {"_background": "#base", "_inputChannelSO": "asset:data/Input.json"}},
        {"type": "KeyboardSteering", "fields": {"_inputChannelSO": "asset:data/Input.json"}}]}]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    engine().Assets().LoadAsset<InputChannelSO>("data/Input.json")->JoystickUpdate.Add([this](Vec2 v) {
      char s[48];
      std::snprintf(s, sizeof s, "(%.2f, %.2f)", v.x, v.y);
      updates.push_back(s);
    });
    // The input system owns the source; the fixture only keeps a plain pointer to it, valid while
    // that source is in place.
    pointer =
        &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    keys = &engine().Keyboard();
    Step();
  }
  std::vector<std::string> updates;
  ProgrammaticPointerSource* pointer = nullptr;
  KeyboardSystem* keys = nullptr;
};

TEST_F(KeyboardSteeringTest, HeldKeysSteerEveryFrameAndLettingGoStopsOnce) {
  const struct {
    std::vector<KeyCode> held;
    const char* direction;  // nullptr: no steering
  } cases[] = {
      {{KeyCode::W}, "(0.00, 1.00)"},
      {{KeyCode::DownArrow}, "(0.00, -1.00)"},
      {{KeyCode::A}, "(-1.00, 0.00)"},
      {{KeyCode::RightArrow}, "(1.00, 0.00)"},
      {{KeyCode::W, KeyCode::D}, "(0.71, 0.71)"},
      {{KeyCode::W, KeyCode::UpArrow, KeyCode::LeftArrow}, "(-0.71, 0.71)"},
      {{KeyCode::A, KeyCode::D}, nullptr},
      {{KeyCode::Space}, nullptr},
  };
  for (const auto& c : cases) {
    updates.clear();
    for (KeyCode k : c.held) keys->Press(k);
    Step(3);
    keys->ReleaseAll();
    Step(2);
    std::vector<std::string> expected;
    // Three held frames give three updates, and the two frames after the release give a single
    // zero between them. Opposite keys cancel out and send nothing, not even that zero. W and the
    // up arrow count as one direction: adding them up would give (-0.45, 0.89) together with the
    // left arrow.
    if (c.direction) expected = {c.direction, c.direction, c.direction, "(0.00, 0.00)"};
    EXPECT_EQ(updates, expected) << (c.direction ? c.direction : "none");
  }
}

TEST_F(KeyboardSteeringTest, TheKeysGiveWayToAHeldPointerAndTakeOverAfterItsRelease) {
  // Frame by frame: D steers right, the press brings the joystick's zero, the move by 50 gives the
  // full upward value, the release brings another zero, and only in the frame after that does the
  // held D steer again.
  keys->Press(KeyCode::D);
  Step();
  pointer->Press({100, 100});
  Step();
  pointer->MoveTo({100, 150});
  Step();
  pointer->Release();
  Step(2);
  EXPECT_EQ(updates, (std::vector<std::string>{"(1.00, 0.00)", "(0.00, 0.00)", "(0.00, 1.00)", "(0.00, 0.00)",
                                               "(1.00, 0.00)"}));
}

TEST_F(KeyboardSteeringTest, SwitchedOffWhileSteeringItStopsTheWorker) {
  keys->Press(KeyCode::W);
  Step();
  updates.clear();
  // W is still held and no frame is stepped, so the zero has to come from the deactivation itself;
  // without it the last direction announced would remain in force.
  engine().Find("Input")->SetActive(false);
  EXPECT_EQ(updates, (std::vector<std::string>{"(0.00, 0.00)"}));
}

}  // namespace
