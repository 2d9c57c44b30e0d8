/*
 * Loads a small menu scene from JSON, drives it with a scripted pointer and counts the clicks that
 * reach a component through the operation named in the data. A press and its release each get a
 * frame of their own, and a click needs both to land on the button with nothing blocking it. The
 * tests vary what lies over the button, which groups it sits in and whether it is switched on,
 * then repeat the click on a world-space button seen through a camera. The last one covers refused
 * presses and the greyed look.
 */
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The receiver of the authored click: counts, and notes whether this frame's updates had run yet.
class ClickCounter : public Component {
 public:
  int clicks = 0;
  int updates = 0;
  // -1 until the first click, a value `updates` can't have.
  int updatesAtLastClick = -1;
  void Count() {
    ++clicks;
    updatesAtLastClick = updates;
  }
  void OnUpdate() override { ++updates; }
};

// A menu with a play button in the middle of the screen and, above it in draw order, a full-screen
// panel that can cover it (an image under a canvas group, with a child that ignores the panel's group).
constexpr const char* kMenu = R"({"objects": [
  {"name": "Counter", "id": "counter", "components": [{"type": "ClickCounter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu", "components": [{"type": "CanvasGroup"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
        {"type": "Image", "fields": {"color": [0.2, 0.8, 0.2, 1]}}, {"type": "CanvasGroup"},
        {"type": "Button", "fields": {"onClick": [{"target": "#counter", "component": "ClickCounter", "operation": "Count"}]}}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [120, 40]}}, {"type": "Text", "fields": {"text": "PLAY"}}]}]}]},
    {"name": "Panel", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
      {"type": "CanvasGroup"}, {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
     "children": [{"name": "Badge", "active": false, "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}},
       {"type": "CanvasGroup", "fields": {"ignoreParentGroups": true}}, {"type": "Image"}]}]}]}]})";

// Gives each test a freshly loaded menu, the counter its button calls and a pointer the test moves
// by hand.
class ButtonTest : public EngineFixture {
 protected:
  // Both strings have to match the type and operation that kMenu names, since the scene data
  // refers to them by text.
  void RegisterTypes(TypeRegistry& types) override {
    types.Component<ClickCounter>("ClickCounter").Operation("Count", &ClickCounter::Count);
  }
  void SetUp() override {
    EngineFixture::SetUp();
    // The files must exist before the build order is read, and the order before scene 0 can be
    // loaded.
    WriteAsset("scenes/Menu.json", kMenu);
    WriteAsset("build.json", R"({"scenes": ["scenes/Menu.json"]})");
    engine().Scenes().ReadBuildOrder();
    // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test runs with
    // `counter` still null.
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    counter = engine().Find("Counter")->GetComponent<ClickCounter>();
    // The input system takes ownership of the source; only a plain pointer to it is kept for the
    // tests to steer.
    pointer = &engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
    Step();
  }

 public:
  // Public: the case table's set-up functions reach them through a reference.
  template <class T>
  T* Get(const char* object) {
    // `object` must name something in the scene, because the result of FindAny is used at once.
    return FindAny(object)->GetComponent<T>();
  }
  // Passes true so that inactive objects are searched too: Panel and Badge start inactive and have
  // to be found to be switched on. Returns the first match, or null if there is none.
  GameObject* FindAny(const char* name) {
    for (auto* t : engine().FindObjectsOfType<Transform>(true))
      if (t->gameObject().Name() == name) return &t->gameObject();
    return nullptr;
  }
  // Steps after the press and again after the release, so each is seen in its own frame. Returns
  // the clicks added by this call, so earlier ones don't matter.
  int Click(Vec2 press, Vec2 release) {
    const int before = counter->clicks;
    pointer->Press(press);
    Step();
    pointer->Release(release);
    Step();
    return counter->clicks - before;
  }

 protected:
  ClickCounter* counter = nullptr;
  ProgrammaticPointerSource* pointer = nullptr;
};

// The centre of the 200 x 80 button, which therefore spans 540 to 740 across and 320 to 400 down
// the other axis.
constexpr Vec2 kOnButton{640, 360};
constexpr Vec2 kOffButton{100, 100};

TEST_F(ButtonTest, AClickReachesTheOperationAuthoredInData) {
  EXPECT_EQ(Click(kOnButton, kOnButton), 1);
  // If the click ran after the updates, the two counts would be equal.
  EXPECT_EQ(counter->updatesAtLastClick, counter->updates - 1) << "the click runs before that frame's updates";
  // Pressed and released 5 units inside opposite corners: the two points may differ as long as
  // both are on the button.
  EXPECT_EQ(Click({735, 395}, {545, 325}), 1) << "anywhere on the button";
  // The 120 x 40 label reaches 700 and 380, so this point is on the label, which must pass the
  // click on to the button around it.
  EXPECT_EQ(Click({690, 370}, {690, 370}), 1) << "on its label";
}

TEST_F(ButtonTest, CanvasGroupsAndCoveringGraphicsDecideWhetherAPressGetsThrough) {
  const struct {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing and get the fixture as an
    // argument.
    void (*setup)(ButtonTest&);
    Vec2 press, release;
    int clicks;
  } cases[] = {
      {"press and release on the button", [](ButtonTest&) {}, kOnButton, kOnButton, 1},
      {"released off the button", [](ButtonTest&) {}, kOnButton, kOffButton, 0},
      {"pressed off the button", [](ButtonTest&) {}, kOffButton, kOnButton, 0},
      {"a shown panel blocks it", [](ButtonTest& t) { t.FindAny("Panel")->SetActive(true); }, kOnButton, kOnButton, 0},
      {"a hidden panel does not block",
       [](ButtonTest& t) {
         t.FindAny("Panel")->SetActive(true);
         t.Get<CanvasGroup>("Panel")->SetAlpha(0);
         t.Get<CanvasGroup>("Panel")->SetBlocksRaycasts(false);
       },
       kOnButton, kOnButton, 1},
      {"a panel image that is no raycast target does not block",
       [](ButtonTest& t) {
         t.FindAny("Panel")->SetActive(true);
         t.Get<Image>("Panel")->SetRaycastTarget(false);
       },
       kOnButton, kOnButton, 1},
      {"a child that ignores the panel's group still blocks",
       [](ButtonTest& t) {
         t.FindAny("Panel")->SetActive(true);
         t.Get<CanvasGroup>("Panel")->SetBlocksRaycasts(false);
         // The 50 x 50 badge sits over the button's centre. Its own group ignores the panel's, so
         // the panel letting pointers through doesn't apply to it.
         t.FindAny("Badge")->SetActive(true);
       },
       kOnButton, kOnButton, 0},
      {"a non-interactable group above the button", [](ButtonTest& t) { t.Get<CanvasGroup>("Menu")->SetInteractable(false); },
       kOnButton, kOnButton, 0},
      {"a non-interactable group on the button, under an interactable one",
       [](ButtonTest& t) { t.Get<CanvasGroup>("Play")->SetInteractable(false); }, kOnButton, kOnButton, 0},
      {"a group above the button that blocks no pointer",
       [](ButtonTest& t) { t.Get<CanvasGroup>("Menu")->SetBlocksRaycasts(false); }, kOnButton, kOnButton, 0},
      {"a button switched off", [](ButtonTest& t) { t.Get<Button>("Play")->SetInteractable(false); }, kOnButton, kOnButton, 0},
      {"a disabled button image, pressed beside the label", [](ButtonTest& t) { t.Get<Image>("Play")->SetEnabled(false); },
       {735, 395}, {735, 395}, 0},
  };
  // All cases share one loaded scene, so whatever a set-up changes must be put back at the end of
  // the loop, or it would leak into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup(*this);
    EXPECT_EQ(Click(c.press, c.release), c.clicks);
    // Back to the authored state.
    FindAny("Panel")->SetActive(false);
    FindAny("Badge")->SetActive(false);
    Get<CanvasGroup>("Panel")->SetAlpha(1);
    Get<CanvasGroup>("Panel")->SetBlocksRaycasts(true);
    Get<Image>("Panel")->SetRaycastTarget(true);
    Get<CanvasGroup>("Menu")->SetInteractable(true);
    Get<CanvasGroup>("Play")->SetInteractable(true);
    Get<CanvasGroup>("Menu")->SetBlocksRaycasts(true);
    Get<Button>("Play")->SetInteractable(true);
    Get<Image>("Play")->SetEnabled(true);
  }
}

TEST_F(ButtonTest, APressThatSlidesOntoTheButtonIsNoPressOfIt) {
  pointer->Press(kOffButton);
  Step();
  // Holds the pointer over the button for a whole frame before the release, so hovering while
  // pressed is shown not to count as a press.
  pointer->MoveTo(kOnButton);
  Step();
  pointer->Release(kOnButton);
  Step();
  EXPECT_EQ(counter->clicks, 0);
}

TEST_F(ButtonTest, ABlockedButtonUnderneathGetsNothingEvenWhenTheCoverGoesMidPress) {
  FindAny("Panel")->SetActive(true);
  pointer->Press(kOnButton);
  Step();
  // What was pressed is settled when the press lands; the cover going away later doesn't hand the
  // press to the button beneath.
  EXPECT_EQ(engine().Ui().PressedButton(), nullptr);
  FindAny("Panel")->SetActive(false);
  pointer->Release(kOnButton);
  Step();
  EXPECT_EQ(counter->clicks, 0);
}

TEST_F(ButtonTest, RunTimeListenersAndWorldSpaceButtons) {
  // A sign in the yard, seen through the main camera, with a button on it.
  GameObject* cameraObject = Create("Camera");
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<Camera>()->SetMain(true);
  GameObject* sign = Create("Sign");
  sign->AddComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
  sign->transform().SetPosition({0, 0, 0});  // it sat over the screen until it became a world canvas
  sign->transform().SetLocalScale(Vec3(0.01f));  // 4 x 2 world units
  RectTransform::Of(*sign).SetSizeDelta({400, 200});
  sign->AddComponent<Image>();
  auto* button = sign->AddComponent<Button>();
  int clicks = 0;
  // The sign needs its own count, because Click() reports only what the menu's ClickCounter
  // received.
  button->OnClick().AddListener([&clicks] { ++clicks; });

  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 0) << "the screen menu is on top of the sign";
  // Takes the Play button out of the way; the pointer then meets the sign at the same screen
  // point.
  FindAny("Menu")->SetActive(false);
  EXPECT_EQ(engine().Ui().ButtonAt(kOnButton), button);
  Click(kOnButton, kOnButton);
  EXPECT_EQ(clicks, 1);
  Click({50, 50}, {50, 50});
  EXPECT_EQ(clicks, 1) << "off the sign";
}

}  // namespace

namespace {

/// A button whose own flag is off (too dear) is drawn greyed, label and all, and a press on it is
/// refused: no click, but the refusal is told, so the game can say why. A group that is not
/// interactable (a panel on its way out) refuses silently and greys nothing.
TEST_F(ButtonTest, AButtonSwitchedOffIsGreyedAndAPressOnItIsRefusedNotClicked) {
  auto* play = Get<Button>("Play");
  int refusals = 0;
  play->OnRefused().AddListener([&refusals] { ++refusals; });
  // Collects the draw items anew at each call, so it gives the colour as currently drawn. Vec4(-1)
  // means that nothing by that name is drawn.
  auto drawn = [&](const char* name) {
    std::vector<UiDrawItem> items;
    engine().Ui().CollectDrawItems(items);
    for (const UiDrawItem& i : items)
      if (i.graphic->gameObject().Name() == name) return i.color;
    return Vec4(-1);
  };
  // Taken while the button is still on, as the reference for both the greyed and the unchanged
  // look.
  const Vec4 green = drawn("Play"), label = drawn("Label");

  play->SetInteractable(false);
  EXPECT_EQ(Click(kOnButton, kOnButton), 0);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(Click(kOnButton, kOffButton), 0);
  EXPECT_EQ(refusals, 1) << "released off the button";
  // Sums the gaps between neighbouring channels: 0 for a pure grey, 0.6 + 0.6 = 1.2 for the
  // authored (0.2, 0.8, 0.2).
  auto colourfulness = [](const Vec4& c) { return std::abs(c.x - c.y) + std::abs(c.y - c.z); };
  EXPECT_LT(colourfulness(drawn("Play")), 0.2f * colourfulness(green)) << "no longer green";
  EXPECT_LT(drawn("Label").x, label.x) << "the label greyed too";

  // The button's own flag goes back on so that the group alone refuses the next press.
  play->SetInteractable(true);
  Get<CanvasGroup>("Menu")->SetInteractable(false);
  EXPECT_EQ(Click(kOnButton, kOnButton), 0);
  // Still 1: the group's refusal isn't told to the listener.
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(drawn("Play"), green);
}

}  // namespace
