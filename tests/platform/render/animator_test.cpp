/*
 * Checks how an Animator stores typed parameters and when it consumes a trigger. A trigger stays
 * set until the animator's own update, which falls after the frame updates and before the late
 * updates of the same frame, so the moment of setting decides which frame consumes it. The fixture
 * gives most tests a fresh animator, and Setter sets a trigger from inside a running frame. The
 * last test builds an animator from scene data and calls it through its type's operations.
 */
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// Sets a trigger from a frame update or a late update, once.
class Setter : public Component {
 public:
  Animator* animator = nullptr;
  bool late = false;
  // Keeps the trigger to a single set. Without it a late setter would set the trigger again after
  // the second frame's animation, and an early one would bring the consumed count to 2.
  bool done = false;
  void OnUpdate() override {
    if (!late) Set();
  }
  void OnLateUpdate() override {
    if (late) Set();
  }
  // Uses the animator without a null check, so the test has to assign it before the first step.
  void Set() {
    if (done) return;
    animator->SetTrigger("Active");
    done = true;
  }
};

class AnimatorTest : public EngineFixture {
 protected:
  Animator* animator = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    animator = Create("Worker")->AddComponent<Animator>();
  }
};

TEST_F(AnimatorTest, ATriggerIsConsumedByTheAnimatorsNextUpdate) {
  animator->SetTrigger("Die");
  EXPECT_TRUE(animator->GetTrigger("Die"));
  EXPECT_EQ(animator->TriggerConsumedCount("Die"), 0);
  Step();
  EXPECT_FALSE(animator->GetTrigger("Die"));
  EXPECT_EQ(animator->TriggerConsumedCount("Die"), 1);
  Step();
  EXPECT_EQ(animator->TriggerConsumedCount("Die"), 1) << "consumed once";

  // Set and reset come between two steps, so the animator never sees the trigger and the count
  // stays at 1.
  animator->SetTrigger("Die");
  animator->ResetTrigger("Die");
  Step();
  EXPECT_EQ(animator->TriggerConsumedCount("Die"), 1) << "a reset trigger is not consumed";
}

TEST_F(AnimatorTest, TriggersSetInAFrameAreConsumedInItsAnimationPhase) {
  // Objects of the first pass are not destroyed here, but its setter is already done and adds
  // nothing to the second pass.
  for (bool late : {false, true}) {
    SCOPED_TRACE(late ? "set in a late update" : "set in a frame update");
    Animator* a = Create("Cursor")->AddComponent<Animator>();
    auto* setter = Create("Setter")->AddComponent<Setter>();
    setter->animator = a;
    setter->late = late;
    Step();
    ASSERT_TRUE(setter->done);
    // The expected value is the flag itself: set in a frame update, the trigger is gone by the end
    // of that step; set in a late update, it missed the animation phase and is still there.
    EXPECT_EQ(a->GetTrigger("Active"), late) << "a late trigger waits for the next frame";
    Step();
    EXPECT_FALSE(a->GetTrigger("Active"));
    EXPECT_EQ(a->TriggerConsumedCount("Active"), 1);
  }
}

TEST_F(AnimatorTest, ADisabledAnimatorKeepsItsTriggers) {
  animator->SetEnabled(false);
  animator->SetTrigger("Die");
  // Three frames pass with the animator disabled; the trigger neither expires nor is consumed, and
  // one enabled frame then takes it.
  Step(3);
  EXPECT_TRUE(animator->GetTrigger("Die"));
  animator->SetEnabled(true);
  Step();
  EXPECT_FALSE(animator->GetTrigger("Die"));
}

TEST_F(AnimatorTest, ParametersByNameAndType) {
  animator->SetFloat("WalkSpeed", 0.5f);
  animator->SetBool("Move", true);
  animator->SetInteger("Level", 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 0.5f);
  EXPECT_TRUE(animator->GetBool("Move"));
  EXPECT_EQ(animator->GetInteger("Level"), 3);
  EXPECT_EQ(animator->GetFloat("Unknown"), 0);
  EXPECT_FALSE(animator->HasParameter("Unknown"));

  // The first set fixed the name's type as Float. A set of another type logs one message and
  // leaves the value, and a read as Bool gives false rather than converting 0.5.
  animator->SetBool("WalkSpeed", true);
  EXPECT_EQ(log().CountText("Animator on \"Worker\": parameter \"WalkSpeed\" is a Float, not a Bool"), 1);
  EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 0.5f) << "a set of the wrong type changes nothing";
  EXPECT_FALSE(animator->GetBool("WalkSpeed"));
}

TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaultsAndTriggersCanBeAuthored) {
  // "Speed" names no type and is read back as a Float, so that is the type used when the data
  // leaves it out.
  WriteAsset("scenes/Customer.json", R"({"objects": [
    {"name": "Customer", "components": [{"type": "Animator", "fields": {"controller": "Customer", "parameters": [
      {"name": "Move", "type": "Bool", "defaultBool": true}, {"name": "Speed", "defaultFloat": 2}]}}]}]})");
  WriteAsset("build.json", R"({"scenes": ["scenes/Customer.json"]})");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  auto* a = engine().Find("Customer")->GetComponent<Animator>();
  EXPECT_EQ(a->Controller(), "Customer");
  EXPECT_TRUE(a->GetBool("Move"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2);

  // Looks the setter up by name, as data-driven callers can. "Die" is not among the declared
  // parameters, so setting a trigger does not need a declaration.
  const OperationInfo* setTrigger = a->Type()->FindOperation("SetTrigger");
  ASSERT_NE(setTrigger, nullptr);
  setTrigger->call(*a, std::string("Die"));
  EXPECT_TRUE(a->GetTrigger("Die"));
}

}  // namespace
