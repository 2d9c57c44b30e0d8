/*
 * Tests a touch joystick through the events it raises on its input channel. A programmatic pointer
 * presses, moves and releases; the joystick handles it once per engine step and raises down,
 * update, up and tap, which one recorder collects in order. The channel also carries the command
 * to show or hide the joystick. Several tests cover presses that overlap with the joystick being
 * loaded, hidden or shown.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Vantelo/UIJoystick.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using Vantelo::UIJoystick;
using Vantelo::DataAssets::Channels::InputChannelSO;
using testing_support::EngineFixture;

namespace {

class JoystickTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    types.Component<UIJoystick>("UIJoystick");
    types.Asset<InputChannelSO>("InputChannelSO");
  }
  /// A joystick from data, with the given extra fields, and a recorder of every channel event. With
  /// `heldFrom`, the finger goes down there a few frames before the joystick's scene goes live.
  void Build(const std::string& fields, std::optional<Vec2> heldFrom = std::nullopt) {
    // A source set earlier is kept, because a test may have pressed and released on it before the
    // scene is built.
    if (!pointer) pointer = &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    if (heldFrom) {
      pointer->Press(*heldFrom);
      Step(3);
    }
    WriteAsset("data/Input.json", R"({"type": "InputChannelSO"})");
    WriteAsset("build.json", R"({"scenes": ["scenes/J.json"]})");
    // The extra fields are spliced in behind the last one, so a non-empty string has to start with
    // a comma.
    WriteAsset("scenes/J.json", R"({"objects": [
      {"name": "Base", "id": "base", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.8}}],
       "children": [{"name": "Knob"}]},
      {"name": "Joystick", "components": [{"type": "UIJoystick", "fields": {
         "_background": "#base", "_inputChannelSO": "asset:data/Input.json")" + fields + "}}]}]}");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    joystick = engine().FindObjectOfType<UIJoystick>();
    base = engine().Find("Base")->GetComponent<CanvasGroup>();
    channel = engine().Assets().LoadAsset<InputChannelSO>("data/Input.json");
    // Listening starts after the load but before the step below, so the events of the joystick's
    // first frame are recorded too.
    channel->JoystickUpdate.Add([this](Vec2 v) { events.push_back("update " + Str(v)); });
    channel->PointerDown.Add([this] { events.push_back("down"); });
    channel->PointerUp.Add([this] { events.push_back("up"); });
    channel->Tap.Add([this] { events.push_back("tap"); });
    Step();
  }
  static std::string Str(Vec2 v) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.2f, %.2f)", v.x, v.y);
    return s;
  }
  UIJoystick* joystick = nullptr;
  CanvasGroup* base = nullptr;
  InputChannelSO* channel = nullptr;
  ProgrammaticPointerSource* pointer = nullptr;
  std::vector<std::string> events;
};

TEST_F(JoystickTest, ShortPressIsATapLongPressIsNot) {
  Build("");
  for (int frames : {9, 15}) {  // 0.15 s and 0.25 s
    events.clear();
    pointer->Press({100, 100});
    Step();
    EXPECT_FLOAT_EQ(base->Alpha(), 0.5f);
    // The frame of the press has been stepped already, so counting from 1 makes the press last
    // exactly `frames` frames, each with an update although the finger rests.
    for (int i = 1; i < frames; ++i) Step();
    pointer->Release();
    Step();
    std::vector<std::string> expected{"down"};
    for (int i = 0; i < frames; ++i) expected.push_back("update (0.00, 0.00)");
    expected.push_back("up");
    // The tap comes after the up and before the closing zero update; its time limit lies between
    // 0.15 s and 0.25 s.
    if (frames == 9) expected.push_back("tap");
    expected.push_back("update (0.00, 0.00)");
    EXPECT_EQ(events, expected) << frames;
    EXPECT_FLOAT_EQ(base->Alpha(), 0.0f);
  }
}

TEST_F(JoystickTest, DragValuesAndKnobPlacement) {
  struct Case {
    const char* fields;
    Vec2 drag;
    Vec2 value;
    Vec2 knob;  // from the centre
  };
  // With the default range of 50, (30, 40) gives (0.6, 0.8), and (60, 80), which is 100 long, is
  // cut back to (30, 40). Without the vertical axis, y is dropped before the range applies: -20 /
  // 50 = -0.4, whereas cutting (-20, 100) first would leave about -0.2. A range of 0 gives a zero
  // value and a centred knob.
  const Case cases[] = {
      {"", {30, 40}, {0.6f, 0.8f}, {30, 40}},
      {"", {60, 80}, {0.6f, 0.8f}, {30, 40}},
      {R"(, "_verticalAxisEnabled": false)", {-20, 100}, {-0.4f, 0}, {-20, 0}},
      {R"(, "_maxRange": 0)", {30, 40}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The earlier source went with its engine; a stale pointer here would make `Build` skip
    // setting a new one.
    pointer = nullptr;
    Build(c.fields);
    pointer->Press({200, 200});
    Step();
    pointer->MoveTo(Vec2(200, 200) + c.drag);
    Step();
    EXPECT_NEAR(joystick->JoystickValue().x, c.value.x, 1e-5f) << c.fields;
    EXPECT_NEAR(joystick->JoystickValue().y, c.value.y, 1e-5f) << c.fields;
    const Vec3 knob = joystick->Knob()->Position();
    EXPECT_NEAR(knob.x - 200, c.knob.x, 1e-3f) << c.fields;
    EXPECT_NEAR(knob.y - 200, c.knob.y, 1e-3f) << c.fields;
  }
}

TEST_F(JoystickTest, DynamicCentreChasesTheFinger) {
  Build(R"(, "_isCenterDynamic": true)");
  pointer->Press({100, 100});
  Step();
  pointer->MoveTo({130, 100});
  Step();
  EXPECT_NEAR(joystick->JoystickValue().x, 0.6f, 1e-5f);
  // The first move is measured from the old centre, 30 / 50 = 0.6; the centre then moves to the
  // finger, so a resting finger reads zero one frame later.
  Step();
  EXPECT_EQ(joystick->JoystickValue(), Vec2(0, 0));
}

TEST_F(JoystickTest, APressHeldAsTheSceneGoesLiveStartsTheJoystickUnderTheFinger) {
  Build("", Vec2(300, 200));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "update (0.00, 0.00)"})) << "no jump towards the corner";
  EXPECT_EQ(joystick->NeutralPosition(), Vec2(300, 200));
  EXPECT_FLOAT_EQ(base->Alpha(), 0.5f);
  pointer->MoveTo({330, 240});
  Step();
  EXPECT_NEAR(joystick->JoystickValue().x, 0.6f, 1e-5f);
  EXPECT_NEAR(joystick->JoystickValue().y, 0.8f, 1e-5f);
  events.clear();
  pointer->Release();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"up", "update (0.00, 0.00)"})) << "its length is unknown: no tap";

  // The next press is the joystick's own from the start.
  events.clear();
  pointer->Press({100, 100});
  Step();
  pointer->Release();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "update (0.00, 0.00)", "up", "tap", "update (0.00, 0.00)"}));
}

TEST_F(JoystickTest, APressThatEndsAsTheSceneGoesLiveIsNotTheJoysticks) {
  pointer = &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  pointer->Press({300, 200});
  Step(3);
  // No step follows the release here, so the joystick's first frame, at the end of `Build`, is
  // also the one in which the press ends.
  pointer->Release();
  Build("");
  EXPECT_TRUE(events.empty());
}

TEST_F(JoystickTest, ShownAgainDuringALaterPressItStartsThatPressWhereTheFingerIs) {
  Build("");
  pointer->Press({100, 100});
  Step();
  channel->OnSetActiveInput(false);
  pointer->Release();
  Step();
  // This press begins while the joystick is hidden; showing it must not bring back the first
  // press's centre at (100, 100).
  pointer->Press({500, 300});
  Step();
  events.clear();
  channel->OnSetActiveInput(true);
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "update (0.00, 0.00)"}));
  EXPECT_EQ(joystick->NeutralPosition(), Vec2(500, 300));
}

TEST_F(JoystickTest, HidingDuringADragSendsNoRelease) {
  Build("");
  pointer->Press({100, 100});
  Step();
  pointer->MoveTo({130, 100});
  Step();
  events.clear();
  channel->OnSetActiveInput(false);
  EXPECT_FALSE(joystick->gameObject().ActiveSelf());
  pointer->Release();
  Step(2);
  EXPECT_TRUE(events.empty());
  // The joystick still hears this command while inactive, or it could not be shown again this way.
  channel->OnSetActiveInput(true);
  EXPECT_TRUE(joystick->gameObject().ActiveSelf());
}

}  // namespace
