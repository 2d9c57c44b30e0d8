#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Animator.h"
#include "platform/render/SwingMotion.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// A walker's animator with two arms below it that swing opposite ways.
class SwingMotionTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* walker = Create("Walker");
    animator = walker->AddComponent<Animator>();
    for (float phase : {0.0f, 0.5f}) {
      GameObject* arm = Create(phase == 0 ? "Left Arm" : "Right Arm", &walker->transform());
      arm->transform().SetLocalPosition({phase == 0 ? -0.4f : 0.4f, 1.3f, 0});
      arm->transform().SetLocalRotation(math::Euler({0, 0, 10}));
      SwingMotion* s = arm->AddComponent<SwingMotion>();
      s->amplitude = 40;
      s->frequency = 1.5f;
      s->phase = phase;
      s->bob = 0.1f;
      arms.push_back(s);
    }
  }
  /// Signed swing about x in degrees, from the arm's rest pose.
  static float Swing(const SwingMotion& s) {
    const Quat d = glm::inverse(math::Euler({0, 0, 10})) * s.transform().LocalRotation();
    return 2 * std::atan2(d.x, d.w) * math::kRadToDeg;
  }

  Animator* animator = nullptr;
  std::vector<SwingMotion*> arms;
};

TEST_F(SwingMotionTest, LimbsSwingOppositeWaysByTheWalkSpeedAndComeToRestWhenItStops) {
  Step(5);
  for (const SwingMotion* s : arms) {
    EXPECT_NEAR(Swing(*s), 0, 1e-3f) << "standing: at rest";
    EXPECT_EQ(s->transform().LocalPosition().y, 1.3f);
  }

  // Walking at the reference speed: after easing in, the swing follows amplitude x sin(2 pi cycle).
  animator->SetFloat("WalkSpeed", 1);
  Step(30);
  for (const SwingMotion* s : arms) {
    EXPECT_FLOAT_EQ(s->Weight(), 1);
    const float wave = std::sin(2 * math::kPi * (s->Cycle() + s->phase));
    EXPECT_NEAR(Swing(*s), 40 * wave, 0.05f);
    EXPECT_NEAR(s->transform().LocalPosition().y, 1.3f + 0.1f * std::abs(wave), 1e-4f);
  }
  EXPECT_NEAR(Swing(*arms[0]), -Swing(*arms[1]), 0.05f) << "half a cycle apart";
  EXPECT_NEAR(arms[0]->Cycle(), std::fmod(1.5f * 30 / 60.0f, 1.0f), 1e-4f) << "1.5 cycles a second";

  // Half speed: half the swing, at half the rate.
  animator->SetFloat("WalkSpeed", 0.5f);
  const float before = arms[0]->Cycle();
  Step(60);
  EXPECT_NEAR(std::fmod(arms[0]->Cycle() - before + 1, 1.0f), 0.75f, 1e-3f);
  EXPECT_LE(std::abs(Swing(*arms[0])), 20.05f);

  // Stopping eases the limbs back to rest (from half a swing in a tenth of a second), and they stay.
  animator->SetFloat("WalkSpeed", 0);
  Step(3);
  EXPECT_NEAR(arms[0]->Weight(), 0.25f, 1e-4f) << "not a jump";
  Step(3);
  for (const SwingMotion* s : arms) {
    EXPECT_EQ(s->Weight(), 0);
    EXPECT_NEAR(Swing(*s), 0, 1e-3f);
    EXPECT_NEAR(s->transform().LocalPosition().y, 1.3f, 1e-5f);
  }
  const uint32_t version = arms[0]->transform().Version();
  Step(10);
  EXPECT_EQ(arms[0]->transform().Version(), version) << "at rest it leaves the transform alone";
}

TEST_F(SwingMotionTest, ABoolParameterSwingsAtFullSpeedWhileSetAndRestsWhenCleared) {
  // A customer's animator says only whether it walks ("Move").
  for (SwingMotion* s : arms) s->parameter = "Move";
  animator->SetBool("Move", true);
  Step(30);
  EXPECT_FLOAT_EQ(arms[0]->Weight(), 1);
  EXPECT_NEAR(arms[0]->Cycle(), std::fmod(1.5f * 30 / 60.0f, 1.0f), 1e-4f) << "as a float of 1";
  animator->SetBool("Move", false);
  Step(15);
  EXPECT_EQ(arms[0]->Weight(), 0);
  EXPECT_NEAR(Swing(*arms[0]), 0, 1e-3f);
}

TEST_F(SwingMotionTest, WithoutAnAnimatorAboveItALimbStaysAtRest) {
  GameObject* loose = Create("Loose");
  SwingMotion* s = loose->AddComponent<SwingMotion>();
  Step(30);
  EXPECT_EQ(s->Weight(), 0);
  EXPECT_EQ(loose->transform().LocalRotation(), Quat(1, 0, 0, 0));
}

}  // namespace
