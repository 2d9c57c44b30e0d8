#include <gtest/gtest.h>

#include "helicopter_factory/Camera/CameraFollow.h"
#include "helicopter_factory/Tutorial/TargetEdgePointer.h"
#include "helicopter_factory/Tutorial/TargetIndicator.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "tests/helicopter_factory/YardFixture.h"

using namespace platform;

namespace {

/// The first yard's guide as a player sees it: the arrow at the worker, and a pointer at the screen's
/// edge when the target is out of the picture.
class GuideTest : public YardFixture {};

TEST_F(GuideTest, TheEdgePointerShowsTheWayToATargetOutOfThePictureAndHidesWhenItShows) {
  OpenLevel();
  Step(2);
  auto* edge = engine().FindObjectOfType<TargetEdgePointer>();
  ASSERT_NE(edge, nullptr);
  EXPECT_FALSE(edge->Showing()) << "the iron pick-up is in the picture";

  // The camera turned away east: the target lies off the left edge.
  Camera* camera = Camera::Main();
  camera->gameObject().GetComponent<CameraFollow>()->SetEnabled(false);
  const Vec3 framed = camera->transform().Position();
  camera->transform().SetPosition(framed + Vec3(45, 0, 0));
  Step();
  ASSERT_TRUE(edge->Showing());
  const Transform& pointer = engine().Find("Pointer")->transform();
  EXPECT_NEAR(pointer.Position().x, 56, 1) << "on the left edge, inside the margin";
  EXPECT_GT(pointer.Position().y, 0);
  EXPECT_LT(pointer.Position().y, Screen::Height());
  const Vec3 pointing = pointer.Rotation() * Vec3(1, 0, 0);
  EXPECT_LT(pointing.x, -0.9f) << "pointing left";

  // Behind the camera: still towards it, not away.
  camera->transform().SetPosition(framed + Vec3(0, 0, 40));
  Step();
  ASSERT_TRUE(edge->Showing());
  EXPECT_LT((pointer.Rotation() * Vec3(1, 0, 0)).y, -0.5f)
      << "down the screen, back towards the worker's side";

  camera->transform().SetPosition(framed);
  Step();
  EXPECT_FALSE(edge->Showing());
}

/// On a phone held upright, where the whole yard is framed and things are small, the arrow grows to
/// stay readable; on a monitor it keeps its size.
TEST_F(GuideTest, TheArrowShowsAtLeastItsReadableLengthOnAPhone) {
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
    engine().SetScreenSize(w, h);
    OpenLevel();
    Step(3);
    const Camera* camera = Camera::Main();
    const TargetIndicator* arrow = worker->GetComponentInChildren<TargetIndicator>();
    const Transform& t = arrow->transform();
    const Vec2 from(camera->WorldToScreenPoint(t.Position()));
    // Pointing across the screen, the arrow's length shows whole.
    const Vec2 to(camera->WorldToScreenPoint(t.Position() + camera->transform().Right() *
                                                                (arrow->length * t.LocalScale().x)));
    EXPECT_GE(glm::distance(from, to), arrow->minScreenLength * Screen::UiScale() - 1) << w << "x" << h;
    EXPECT_GE(t.LocalScale().x, 1.0f);
    engine().Scenes().Unload(*engine().Scenes().SceneByName("Level1"));
    Step();
  }
}

}  // namespace
