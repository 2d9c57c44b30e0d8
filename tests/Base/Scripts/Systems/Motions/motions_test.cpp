/*
 * Measures the hover, rotation and bobbing components by advancing simulated time and reading the
 * transforms. Expected values follow from speed and elapsed frames at 60 a second, with tolerances
 * for a frame more or less. The hover tests also count running tweens to show that a hidden object
 * leaves none behind.
 */
#include <gtest/gtest.h>

#include "Base/Scripts/Systems/Motions/BobbingFollower.h"
#include "Base/Scripts/Systems/Motions/ConstantRotator.h"
#include "Base/Scripts/Systems/Motions/HoverAnimation.h"
#include "Base/Scripts/Systems/Motions/RotationAnimation.h"
#include "Base/BaseTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class MotionsTest : public testing_support::EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { RegisterBaseTypes(types); }
  template <class T>
  T* Place(Vec3 at = Vec3(0)) {
    GameObject* o = Create("Prop");
    // Placed before the component is added, so that a motion which takes its rest position from
    // the object starts from `at`.
    o->transform().SetLocalPosition(at);
    return o->AddComponent<T>();
  }
};

TEST_F(MotionsTest, AHoverRunsTwiceItsDistanceAlongItsAxisAndBackForEver) {
  const struct {
    HoverDirection direction;
    int axis;
  } cases[] = {{HoverDirection::Vertical, 1}, {HoverDirection::Horizontal, 0}, {HoverDirection::Forward, 2}};
  for (const auto& c : cases) {
    auto* hover = Place<HoverAnimation>(Vec3(1, 2, 3));
    hover->HoverDirection = c.direction;
    const float start = hover->transform().LocalPosition()[c.axis];
    // The extra frame gives the tween time to begin. At 200 units a second one frame is about 3.3
    // units, so the tolerance of 4 allows little more than one frame of error.
    Simulate(1.0f + kFrame);  // one second out, the defaults: 200 units, linear
    EXPECT_NEAR(hover->transform().LocalPosition()[c.axis] - start, 200, 4);
    Simulate(1.0f);  // and back
    EXPECT_NEAR(hover->transform().LocalPosition()[c.axis] - start, 0, 4);
    Simulate(0.5f);
    EXPECT_NEAR(hover->transform().LocalPosition()[c.axis] - start, 100, 4);
    for (int other = 0; other < 3; ++other)
      if (other != c.axis) {
        EXPECT_EQ(hover->transform().LocalPosition()[other], Vec3(1, 2, 3)[other]);
      }
    // Ends this hover before the next case creates its own object.
    engine().DestroyImmediate(hover->gameObject());
  }
}

TEST_F(MotionsTest, AHoverStopsWhileItsObjectIsInactiveAndStartsAgainFromItsRestWhenItComesBack) {
  GameObject* holder = Create("Customer");
  GameObject* bubble = Create("Bubble");
  bubble->transform().SetParent(&holder->transform());
  bubble->transform().SetLocalPosition(Vec3(0, 2, 0));
  bubble->AddComponent<HoverAnimation>();
  Simulate(0.5f);
  ASSERT_NEAR(bubble->transform().LocalPosition().y, 102, 4);
  // Kept as a baseline, so the checks below compare differences and do not depend on other tweens
  // in the engine.
  const std::size_t hovering = engine().Tweens().AliveCount();
  ASSERT_GE(hovering, 1u);

  holder->SetActive(false);  // as a customer who has boarded is left in the scene
  EXPECT_EQ(engine().Tweens().AliveCount(), hovering - 1) << "the hidden bubble still runs its tween";
  // Back at rest as soon as it is hidden. Left at about 102, the bubble could take that height as
  // its new rest and climb further each time it is shown.
  EXPECT_EQ(bubble->transform().LocalPosition(), Vec3(0, 2, 0));
  Simulate(1.0f);
  EXPECT_EQ(bubble->transform().LocalPosition(), Vec3(0, 2, 0));

  holder->SetActive(true);
  Simulate(0.5f);
  EXPECT_NEAR(bubble->transform().LocalPosition().y, 102, 4) << "hovers again from its rest";
  EXPECT_EQ(engine().Tweens().AliveCount(), hovering);
}

TEST_F(MotionsTest, ARotationTurnsAFullCircleAboutItsAxisEverySecondAndADelayHoldsItBack) {
  auto* turn = Place<RotationAnimation>();
  auto* late = Place<RotationAnimation>();
  late->RotationDirection = RotationDirection::X;
  late->Delay = 1;
  Step(15);  // a quarter of a second
  EXPECT_NEAR(turn->transform().LocalEulerAngles().y, 90, 1);
  EXPECT_EQ(late->transform().LocalRotation(), Quat(1, 0, 0, 0));
  // 75 frames make 1.25 s. The first object has turned 450 degrees, which reads as 90; the late
  // one waited 1 s and has turned for 0.25 s, also 90.
  Step(60);  // one more full turn: a quarter again
  EXPECT_NEAR(turn->transform().LocalEulerAngles().y, 90, 1);
  // Uses the quaternion's angle because Euler angles become ambiguous near 90 degrees about x.
  EXPECT_NEAR(glm::degrees(glm::angle(late->transform().LocalRotation())), 90, 1);
}

TEST_F(MotionsTest, TheDemosBobBetweenTheirStartAndHeightAndTurnAboutX) {
  auto* bob = Place<BobbingFollower>(Vec3(0, 1, 0));
  bob->speed = 2;
  bob->height = 1;
  auto* rotator = Place<ConstantRotator>();
  rotator->Speed = 90;
  // Lets both components start before sampling; this frame also counts towards the rotation below.
  Step();
  float highest = 1, lowest = 1;
  for (int i = 0; i < 120; ++i) {
    Step();
    highest = std::max(highest, bob->transform().Position().y);
    lowest = std::min(lowest, bob->transform().Position().y);
  }
  EXPECT_NEAR(highest, 2, 0.05f);
  EXPECT_NEAR(lowest, 1, 0.05f);
  const Vec3 axis = glm::axis(rotator->transform().LocalRotation());
  // Takes the absolute value because the same turn can be written about the opposite axis.
  EXPECT_NEAR(std::abs(axis.x), 1, 1e-3f);
  // 121 frames at 90 degrees a second make 90 * 121 / 60 = 181.5 degrees.
  EXPECT_NEAR(glm::degrees(glm::angle(rotator->transform().LocalRotation())), 90 * 121 * kFrame, 1);
}

}  // namespace
