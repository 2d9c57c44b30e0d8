#include <gtest/gtest.h>

#include <string>

#include "Base/Scripts/Systems/Ragdoll/RagdolController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "tests/Base/Scripts/Systems/TemplateFixture.h"

using namespace platform;

namespace {

/// A character facing +x: a kinematic-free main body and capsule, and two bones (each a body and a box)
/// under "Bones" with the animator; `isPlayer` is the test's.
std::string Character(const std::string& name, bool isPlayer, float z) {
  auto bone = [](const char* bone, float y) {
    return std::string(R"({"name": ")") + bone + R"(", "position": [0, )" + std::to_string(y) +
           R"(, 0], "components": [{"type": "Rigidbody", "fields": {"mass": 2}}, {"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}}]})";
  };
  return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) + R"(], "rotation": [0, 90, 0], "components": [
      {"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}},
      {"type": "RagdolController", "fields": {"ragdollRoot": "#)" + name + R"(Bones", "isPlayer": )" + (isPlayer ? "true" : "false") + R"(}}],
    "children": [{"name": "Bones", "id": ")" + name + R"(Bones", "components": [{"type": "Animator"}], "children": [)" +
         bone("Torso", 1.0f) + ", " + bone("Head", 1.6f) + "]}]}";
}

class RagdollTest : public testing_support::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    Boot(R"({"name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]}, )" +
         Character("Player", true, 0) + ", " + Character("Extra", false, 5));
    player = engine().Find("Player")->GetComponent<RagdolController>();
    extra = engine().Find("Extra")->GetComponent<RagdolController>();
    LoadAndWait(&LevelManager::LoadLastLevel);
    levels->StartLevel();
  }
  /// "on" for an active ragdoll: free bones with colliders, kinematic main body without its collider,
  /// animator off; "off" for kinematic bones without colliders and the animator on; else "mixed".
  static std::string State(RagdolController* r) {
    bool on = true, off = true;
    for (const auto& body : r->RagdollRigidbodies()) (body->IsKinematic() ? on : off) = false;
    for (const auto& collider : r->RagdollColliders()) (collider->Enabled() ? off : on) = false;
    if (r->Animator()->Enabled()) on = false; else off = false;
    if (!r->MainRigidbody()->IsKinematic() || r->MainCollider()->Enabled()) on = false;
    if (r->IsRagdollActive() != on) return "flag out of step";
    return on ? "on" : off ? "off" : "mixed";
  }

  RagdolController* player = nullptr;
  RagdolController* extra = nullptr;
};

TEST_F(RagdollTest, ThePlayersRagdollFallsForwardOnALostStageAndStaysDown) {
  EXPECT_EQ(player->RagdollRigidbodies().size(), 2u);
  EXPECT_EQ(player->RagdollColliders().size(), 2u);  // the bones', not the main capsule
  EXPECT_EQ(State(player), "off");
  EXPECT_FALSE(player->MainRigidbody()->IsKinematic());

  game->CompleteStage(false);
  EXPECT_EQ(State(player), "on");
  EXPECT_EQ(State(extra), "off");  // not the player's
  EXPECT_EQ(player->MainRigidbody()->DetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  Simulate(0.1f);
  const Vec3 head = engine().Find("Head")->transform().Position();
  EXPECT_GT(head.x, 0.1f);  // pushed along the character's forward, +x
  Simulate(2);
  EXPECT_LT(engine().Find("Head")->transform().Position().y, 1.0f);  // fallen on the ground
  EXPECT_EQ(State(player), "on");
}

TEST_F(RagdollTest, AWonStageLeavesTheRagdollsAlone) {
  game->CompleteStage(true);
  Simulate(0.5f);
  EXPECT_EQ(State(player), "off");
  EXPECT_NEAR(engine().Find("Head")->transform().Position().y, 1.6f, 1e-4f);
  player->FreeFall();
  EXPECT_EQ(State(player), "on");
  player->DisableRagdoll();  // the main body and collider stay as the ragdoll left them
  EXPECT_EQ(State(player), "off");
  EXPECT_TRUE(player->MainRigidbody()->IsKinematic());
  EXPECT_FALSE(player->MainCollider()->Enabled());
}

}  // namespace
