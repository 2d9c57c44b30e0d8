// Colliders switched on in play, long after their scene loaded, find room in the physics world.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/StandardSystems.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

class PhysicsAllocationsTest : public testing_support::EngineFixture {};

// A floor, a kinematic walker and, switched off, a row of 24 trigger gates and 12 solid posts, as
// areas that open and decor that appears: switched on after the load, walked through (each gate
// entered and left) and cast at, they take nothing from the heap, Bullet's blocks included.
TEST_F(PhysicsAllocationsTest, CollidersSwitchedOnInPlayAllocateNothing) {
  std::string objects = R"(
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [200, 1, 20] } } ] },
    { "name": "Walker", "position": [-4, 1, 0],
      "components": [ { "type": "CapsuleCollider", "fields": { "radius": 0.25, "height": 1, "direction": "Y" } },
                      { "type": "Rigidbody", "fields": { "isKinematic": true } } ] })";
  for (int i = 0; i < 24; ++i)
    objects += R"(, { "name": "Gate", "active": false, "position": [)" + std::to_string(i * 3) + R"(, 1, 0],
      "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [1, 2, 2] } } ] })";
  for (int i = 0; i < 12; ++i)
    objects += R"(, { "name": "Post", "active": false, "position": [)" + std::to_string(i * 6) + R"(, 1, 4],
      "components": [ { "type": "SphereCollider", "fields": { "radius": 0.5 } } ] })";
  WriteAsset("build.json", R"({"scenes": ["scenes/Gates.json"]})");
  WriteAsset("scenes/Gates.json", R"({"objects": [)" + objects + "]}");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load("Gates"), nullptr);
  Step(2);
  std::vector<GameObject*> off;
  for (GameObject* root : engine().Scenes().SceneByName("Gates")->RootObjects())
    if (!root->ActiveSelf()) off.push_back(root);
  ASSERT_EQ(off.size(), 36u);
  platform::Transform& walker = engine().Find("Walker")->transform();
  platform::PhysicsWorld& world = engine().Physics();

  testing_support::AllocationTrace trace;
  testing_support::AllocationScope scope;
  const uint64_t blocks = platform::bullet::BlocksMade();
  for (GameObject* o : off) o->SetActive(true);
  for (int frame = 0; frame < 60 * 8; ++frame) {
    walker.SetPosition(Vec3(-4 + frame * 0.2f, 1, 0));
    Step();
    if (frame % 30 == 0) (void)world.Raycast(walker.Position(), Vec3(0, 0, 1), 10);
  }
  EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
  EXPECT_EQ(platform::bullet::BlocksMade(), blocks);
  EXPECT_EQ(world.ColliderCount(), 38u);
  EXPECT_GT(walker.Position().x, 72) << "past the last gate";
}

}  // namespace
