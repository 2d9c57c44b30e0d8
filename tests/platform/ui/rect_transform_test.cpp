/*
 * Checks where anchored UI rectangles end up, in pixels, and how they convert to and from screen
 * points. Elements are laid out under a canvas by anchors, pivot, anchored position and size
 * delta; the tests then resize the screen, move a transform, grow a parent or load the same fields
 * from JSON, and compare the result with hand-worked coordinates. Unless a test resizes it, the
 * screen is 1280 x 720 with the origin at the bottom left and y pointing up.
 */
#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiSpace.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Failures here are not fatal and are reported at these lines, so callers that loop over a table
// add a SCOPED_TRACE to tell which case went wrong.
void ExpectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectTransformTest : public EngineFixture {
 protected:
  GameObject* MakeCanvas(CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay) {
    GameObject* o = Create("Canvas");
    o->AddComponent<Canvas>()->SetRenderMode(mode);
    return o;
  }
  // The transform's position is that of the pivot: the anchor point in the parent plus the
  // anchored position. The size is the span between the anchors plus the size delta, so with equal
  // anchors the delta is the size itself.
  RectTransform* Element(GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchored, Vec2 sizeDelta) {
    GameObject* o = Create("Element", &parent->transform());
    auto& r = RectTransform::Of(*o);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(sizeDelta);
    r.SetAnchoredPosition(anchored);
    return &r;
  }
  // Runs one frame after the change, so the checks read the layout as a frame at the new size
  // leaves it.
  void Resize(int w, int h) {
    engine().SetScreenSize(w, h);
    Step();
  }
};

TEST_F(RectTransformTest, ScreenCanvasPositionsArePixelsAndFollowTheAnchorsWhenTheScreenChanges) {
  GameObject* canvas = MakeCanvas();
  // Top-right corner: 1280 - 20 = 1260 and 720 - 30 = 690. Stretched: 1280 - 20 = 1260 wide and
  // 720 - 20 = 700 high; a centred pivot leaves 10 pixels on each side, while a bottom-left pivot
  // sits in the corner and leaves all 20 at the right and top. The bar's pivot is on its top edge,
  // 10 below the screen's: 720 - 10 = 710.
  const struct {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 position720, size720;    // at 1280 x 720
    Vec2 position1080, size1080;  // at 1920 x 1080
  } cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {80, 40}, {100, 50}, {80, 40}, {100, 50}, {80, 40}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {80, 40}, {1260, 690}, {80, 40}, {1900, 1050}, {80, 40}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {640, 360}, {10, 10}, {960, 540}, {10, 10}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {640, 360}, {1260, 700}, {960, 540},
       {1900, 1060}},
      {"stretched with a margin, its pivot at the bottom-left", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -20}, {0, 0}, {1260, 700},
       {0, 0}, {1900, 1060}},
      {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 60}, {640, 710}, {1280, 60}, {960, 1070}, {1920, 60}},
  };
  std::vector<RectTransform*> elements;
  for (const auto& c : cases) elements.push_back(Element(canvas, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectNear(Vec2(elements[i]->transform().Position()), cases[i].position720);
    ExpectNear(elements[i]->Size(), cases[i].size720);
  }
  Resize(1920, 1080);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectNear(Vec2(elements[i]->transform().Position()), cases[i].position1080);
    ExpectNear(elements[i]->Size(), cases[i].size1080);
    // The anchored position is relative to the anchors, so a resize must leave it as authored even
    // where the pixel position moved.
    ExpectNear(elements[i]->AnchoredPosition(), cases[i].anchored);
  }
}

/// A canvas that scales with the screen: at the reference size it is the plain pixel canvas; on a
/// screen twice as large (either way up) its elements are twice as large and as far from their
/// anchors, so they keep their share of the screen. Under a safe area they keep clear of the insets.
TEST_F(RectTransformTest, AScalingCanvasKeepsItsElementsShareOfTheScreenAndASafeAreaKeepsThemInside) {
  GameObject* canvas = MakeCanvas();
  canvas->GetComponent<Canvas>()->SetScalesWithScreen(true);
  GameObject* safe = Create("Safe Area", &canvas->transform());
  safe->AddComponent<SafeArea>();
  RectTransform* topLeft = Element(safe, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 80});
  // A child of the canvas and not of the safe area, so the insets must not shift it: at 2560 wide
  // it stays at 2560 - 10 * 2 = 2540.
  RectTransform* bottomRight = Element(canvas, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100});
  // The scale follows the short side: 1440 / 720 = 2 in either orientation. Insets are screen
  // pixels and are not scaled, while the authored offsets are: in the third case the left edge is
  // 60 + 20 * 2 = 100, and in the last the top is 1280 - 90 - 20 = 1170.
  const struct {
    int width, height;
    ScreenInsets insets;
    Vec2 topLeftCorner, bottomRightCorner;  // pixels: the elements' corners at their anchors
    float size;                             // pixels per authored unit
  } cases[] = {
      {1280, 720, {}, {20, 700}, {1270, 10}, 1},
      {1440, 2560, {}, {40, 2520}, {1420, 20}, 2},  // a phone held upright, the short side twice the reference
      {2560, 1440, {60, 0, 60, 0}, {100, 1400}, {2540, 20}, 2},
      {720, 1280, {0, 40, 0, 90}, {20, 1170}, {710, 10}, 1},  // a notch at the top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine().SetSafeAreaInsets(c.insets);
    Resize(c.width, c.height);
    Vec3 corners[4];
    // Corners run from the bottom left through top left and top right to bottom right, so 1 to 2
    // is the top edge and 3 to 2 the right edge.
    topLeft->GetWorldCorners(corners);
    ExpectNear(Vec2(corners[1]), c.topLeftCorner);
    EXPECT_NEAR(corners[2].x - corners[1].x, 200 * c.size, 1e-3f);
    bottomRight->GetWorldCorners(corners);
    ExpectNear(Vec2(corners[3]), c.bottomRightCorner);
    EXPECT_NEAR(corners[2].y - corners[3].y, 100 * c.size, 1e-3f);
  }
}

TEST_F(RectTransformTest, AScreenCanvasCoversTheScreenWhateverPivotItWasGiven) {
  GameObject* canvas = MakeCanvas();
  // The canvas does not keep this pivot: after the resize it is back at the centre, and an element
  // anchored at the bottom left still lands on pixel (0, 0).
  RectTransform::Of(*canvas).SetPivot({0, 0});
  Resize(1280, 720);
  RectTransform* corner = Element(canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  ExpectNear(Vec2(corner->transform().Position()), {0, 0});
  ExpectNear(RectTransform::Of(*canvas).Pivot(), {0.5f, 0.5f});
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  GameObject* canvas = MakeCanvas();
  RectTransform* knob = Element(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  knob->transform().SetPosition({300, 200, 0});  // as a joystick puts its base under the finger
  ExpectNear(knob->AnchoredPosition(), {300, 200});
  knob->SetAnchoredPosition({10, 20});
  ExpectNear(Vec2(knob->transform().Position()), {10, 20});
  knob->SetPivot({0, 0});
  ExpectNear(knob->AnchoredPosition(), {10, 20});  // a new pivot keeps the anchored position
  // The rectangle is measured from the pivot: with the pivot at its corner it starts at (0, 0),
  // where a centred pivot would give (-25, -25).
  EXPECT_EQ(knob->Rect().min, Vec2(0, 0));

  // A child keeps its place against its parent's corner while the parent grows.
  RectTransform* child = Element(&knob->gameObject(), {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10});
  // The knob spans (10, 20) to (60, 70), and the child hangs 5 inside its top-right corner. At 100
  // x 50 that corner moves to (110, 70), hence 105 below.
  ExpectNear(Vec2(child->transform().Position()), {55, 65});
  knob->SetSizeDelta({100, 50});
  ExpectNear(Vec2(child->transform().Position()), {105, 65});
}

TEST_F(RectTransformTest, DataFilesPlaceElementsByAnchoredPosition) {
  WriteAsset("scenes/Hud.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Money", "components": [{"type": "RectTransform", "fields": {
      "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [200, 60], "anchoredPosition": [-10, -10]}}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform", "fields": {
       "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [40, 40], "anchoredPosition": [5, 0]}}]}]}]}]})");
  WriteAsset("build.json", R"({"scenes": ["scenes/Hud.json"]})");
  // Load(0) looks the scene up by build index, so the order must be read from build.json first.
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  GameObject* money = engine().Find("Money");
  GameObject* icon = engine().Find("Icon");
  // Money's pivot is its top-right corner, at 1280 - 10 and 720 - 10. Its left edge is then 1270 -
  // 200 = 1070 and its middle 710 - 30 = 680, which puts the icon at 1070 + 5 = 1075.
  ExpectNear(Vec2(money->transform().Position()), {1270, 710});
  ExpectNear(Vec2(icon->transform().Position()), {1075, 680});
  ExpectNear(money->GetComponent<RectTransform>()->AnchoredPosition(), {-10, -10});

  // A copy of a moved element keeps where it was moved to.
  money->transform().SetPosition({500, 500, 0});
  // The copy goes under the same parent, so equal anchored positions mean equal places.
  GameObject* copy = engine().Instantiate(*money, &money->transform().Parent()->transform());
  ExpectNear(Vec2(copy->transform().Position()), {500, 500});
  ExpectNear(copy->GetComponent<RectTransform>()->AnchoredPosition(), money->GetComponent<RectTransform>()->AnchoredPosition());
}

TEST_F(RectTransformTest, ScreenToLocalAndWorldToScreenRoundTrip) {
  // A screen canvas (no camera) and a turned, scaled world-space label seen through a camera.
  GameObject* screenCanvas = MakeCanvas();
  RectTransform* onScreen = Element(screenCanvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {400, 300}, {200, 100});
  GameObject* cameraObject = Create("Camera");
  cameraObject->transform().SetPosition({0, 5, -10});
  cameraObject->transform().SetEulerAngles({20, 0, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  GameObject* worldCanvas = MakeCanvas(CanvasRenderMode::WorldSpace);
  worldCanvas->transform().SetPosition({1, 2, 6});
  worldCanvas->transform().SetEulerAngles({0, 30, 10});
  // At this scale the 300 x 100 label measures 3 x 1 world units.
  worldCanvas->transform().SetLocalScale(Vec3(0.01f));
  RectTransform& label = RectTransform::Of(*worldCanvas);
  label.SetSizeDelta({300, 100});

  const struct {
    const char* what;
    RectTransform* rect;
    const Camera* camera;
  } cases[] = {{"screen canvas", onScreen, nullptr}, {"world label", &label, camera}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The points need not lie on the rectangle: (640, 360) is outside the 200 x 100 element around
    // (400, 300), yet it converts, to a local point beyond its edges.
    for (const Vec2 screen : {Vec2(640, 360), Vec2(420, 310), Vec2(700, 420)}) {
      Vec2 local;
      ASSERT_TRUE(UiSpace::ScreenPointToLocalPoint(*c.rect, screen, c.camera, local));
      const Vec3 world = c.rect->transform().TransformPoint({local.x, local.y, 0});
      ExpectNear(UiSpace::WorldToScreenPoint(c.camera, world), screen, 0.01f);
    }
  }
  Vec2 local;
  ASSERT_TRUE(UiSpace::ScreenPointToLocalPoint(*onScreen, {420, 310}, nullptr, local));
  // Local points are measured from the pivot: (420, 310) - (400, 300).
  ExpectNear(local, {20, 10});
  // The element reaches 400 + 100 = 500 across and 300 + 50 = 350 up, so these two points lie just
  // inside and just outside.
  EXPECT_TRUE(UiSpace::RectangleContainsScreenPoint(*onScreen, {499, 349}, nullptr));
  EXPECT_FALSE(UiSpace::RectangleContainsScreenPoint(*onScreen, {501, 300}, nullptr));
  // Without a camera, world x and y are already screen pixels and z is dropped.
  ExpectNear(UiSpace::WorldToScreenPoint(nullptr, {12, 34, 56}), {12, 34});

  // Looking away from the label there is no point on it.
  cameraObject->transform().SetEulerAngles({0, 180, 0});
  EXPECT_FALSE(UiSpace::ScreenPointToLocalPoint(label, {640, 360}, camera, local));
}

}  // namespace
