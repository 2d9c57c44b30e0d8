// Physics components authored in scene files and copied by instantiate.
#include <gmock/gmock.h>

#include "platform/scene/SceneManager.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PhysicsDataTest : public PhysicsFixture {};

// Loads a scene from JSON and checks the fields first as data, then by running the world, so a
// value that is read but never reaches the simulation would still show.
TEST_F(PhysicsDataTest, ScenesAuthorBodiesAndCollidersWithTheirFields) {
  WriteAsset("build.json", R"({ "scenes": ["Yard.json"] })");
  WriteAsset("Yard.json", R"({ "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
    { "name": "Zone", "layer": 3,
      "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 4, 4], "center": [0, 2, 0] } } ] },
    { "name": "Worker", "position": [0, 3, 0],
      "components": [
        { "type": "CapsuleCollider", "fields": { "radius": 0.25, "height": 1, "direction": "Y", "center": [0, 0.5, 0] } },
        { "type": "Rigidbody", "fields": { "mass": 70, "drag": 0.5, "collisionDetectionMode": "ContinuousSpeculative",
                                            "constraints": { "freezeRotationX": true, "freezeRotationZ": true } } } ] },
    { "name": "Ball", "position": [3, 0.5, 0], "components": [ { "type": "SphereCollider", "enabled": false } ] }
  ] })");
  // The build order has to be read before Load, which asks for the scene by its name without the
  // extension.
  engine().Scenes().ReadBuildOrder();
  ASSERT_TRUE(engine().Scenes().Load("Yard"));
  GameObject* worker = engine().Find("Worker");
  auto* body = worker->GetComponent<Rigidbody>();
  auto* capsule = worker->GetComponent<CapsuleCollider>();
  EXPECT_EQ(body->Mass(), 70);
  EXPECT_EQ(body->DetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
  EXPECT_TRUE(body->Constraints().freezeRotationX);
  // Fields the scene leaves out keep their defaults: this rotation axis stays free, and gravity
  // below stays on.
  EXPECT_FALSE(body->Constraints().freezeRotationY);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_EQ(capsule->Radius(), 0.25f);
  EXPECT_EQ(capsule->AttachedRigidbody(), body);
  EXPECT_FALSE(engine().Find("Ball")->GetComponent<Collider>()->InWorld());
  // Four colliders are authored, but the ball's is disabled and does not count: floor, zone and
  // worker remain.
  EXPECT_EQ(world().ColliderCount(), 3u);

  // The worker's capsule starts at y = 3 to 4, inside the zone's 0 to 4, so the log has to be
  // attached before the first step to catch the enter.
  Log(engine().Find("Zone"));
  Simulate(2);
  EXPECT_NEAR(worker->transform().Position().y, 0, 0.02f);  // the capsule's foot on the floor
  EXPECT_THAT(Events().front(), ::testing::EndsWith("Zone enter Worker"));
  // The mask lets the line pass the worker and the floor, which are not on layer 3. The zone is a
  // trigger, so it is found only with Collide.
  EXPECT_EQ(Physics::Linecast({0, 10, 0}, {0, -10, 0}, LayerBit(3), TriggerQuery::Collide)->collider->gameObject().Name(),
            "Zone");
}

// Sets each checked field on the original by hand, then reads it back from the copy.
TEST_F(PhysicsDataTest, InstantiateCopiesThePhysicsFields) {
  GameObject* original = Sphere("Ball", {0, 0, 0}, 0.75f, true);
  original->GetComponent<SphereCollider>()->SetCenter({0, 1, 0});
  Rigidbody* body = Body(original, true);
  body->SetMass(3);
  body->SetFreezeRotation(true);
  GameObject* copy = engine().Instantiate(*original, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  auto* sphere = copy->GetComponent<SphereCollider>();
  EXPECT_EQ(sphere->Radius(), 0.75f);
  EXPECT_TRUE(sphere->IsTrigger());
  EXPECT_EQ(sphere->Center(), Vec3(0, 1, 0));
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->IsKinematic());
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->Mass(), 3);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->Constraints().freezeRotationZ);
  // The link must point at the copy's own body, not at the original's.
  EXPECT_EQ(sphere->AttachedRigidbody(), copy->GetComponent<Rigidbody>());
  // Shows that the copy's collider is in the world at its new place: the ray runs down x = 5,
  // where only the copy stands. Collide is needed because the trigger flag was copied too.
  EXPECT_EQ(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 100, kAllLayers, TriggerQuery::Collide)->collider, sphere);
}

}  // namespace
}  // namespace physics_test
