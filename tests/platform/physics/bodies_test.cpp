// Rigid bodies: velocity writes, walls, forces, drag, constraints and which colliders a body carries.
#include <gmock/gmock.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class BodiesTest : public PhysicsFixture {};

/// Writes its velocity on every fixed step, as a joystick-driven mover does.
class Pusher : public Component {
 public:
  Vec3 velocity{0};
  // The body is looked up on the same object, so a Pusher needs a Rigidbody beside it.
  void OnFixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
};

// No gravity and no turning: the Pusher's speed along x and whatever stands in the way decide the
// motion. The capsule's radius of 0.5 is what keeps its centre that far from a wall.
GameObject* MakeWorker(PhysicsFixture& f, Engine& engine, const Vec3& at, float speed) {
  GameObject* worker = engine.CreateObject("Worker");
  worker->transform().SetPosition(at);
  auto* capsule = worker->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(2);
  auto* body = worker->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetFreezeRotation(true);
  worker->AddComponent<Pusher>()->velocity = {speed, 0, 0};
  return worker;
}

TEST_F(BodiesTest, AVelocityWrittenEveryStepMovesABodyUntilAWallStopsIt) {
  Box("Wall", {5, 0, 0}, {1, 4, 4});  // its face is at x = 4.5
  GameObject* worker = MakeWorker(*this, engine(), {0, 0, 0}, 4);
  auto* body = worker->GetComponent<Rigidbody>();

  // Half a second at 4 units per second gives x = 2, well short of the wall.
  Simulate(0.5f);
  EXPECT_NEAR(worker->transform().Position().x, 2, 0.1f);
  EXPECT_NEAR(body->Velocity().x, 4, 1e-3f);

  // Without the wall the worker would reach x = 10 by now.
  Simulate(2);
  EXPECT_NEAR(worker->transform().Position().x, 4, 0.05f);  // radius 0.5 against the face
  // The Pusher writes 4 on every step, so a low reading here means the contact took the speed away
  // after the write.
  EXPECT_LT(body->Velocity().x, 1);
  EXPECT_NEAR(worker->transform().Position().y, 0, 1e-3f);
  EXPECT_EQ(worker->transform().Rotation(), Quat(1, 0, 0, 0));
}

TEST_F(BodiesTest, ContinuousModesStopAFastBodyAtAThinWall) {
  for (auto mode : {CollisionDetectionMode::Continuous, CollisionDetectionMode::ContinuousDynamic,
                    CollisionDetectionMode::ContinuousSpeculative}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameObject* wall = Box("Wall", {5, 0, 0}, {0.1f, 4, 4});
    // At 4 units per step the centre goes 0, 4, 8. The wall covers only x = 4.95 to 5.05, and the
    // capsule at 4 ends at 4.5, so checking end positions alone would find no overlap.
    GameObject* worker = MakeWorker(*this, engine(), {0, 0, 0}, 240);  // 4 units per step
    worker->GetComponent<Rigidbody>()->SetDetectionMode(mode);
    Simulate(0.5f);
    // Only the side of the wall matters here; the modes may stop the body at slightly different
    // places.
    EXPECT_LT(worker->transform().Position().x, 5);
    // Both objects go before the next mode, so no second wall or worker stands in its path.
    engine().DestroyImmediate(*wall);
    engine().DestroyImmediate(*worker);
  }
}

TEST_F(BodiesTest, ForceModesChangeVelocityByTheirOwnRule) {
  // Force and Impulse divide by the mass, 2 / 2 = 1, while Acceleration and VelocityChange ignore
  // it and keep 2. Force and Acceleration are also scaled by the step time; the other two act in
  // full at once.
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step from rest, for 2 units of push on a 2 kg body
  } cases[] = {{ForceMode::Force, 1 * kFrame},
               {ForceMode::Acceleration, 2 * kFrame},
               {ForceMode::Impulse, 1},
               {ForceMode::VelocityChange, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* o = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* body = Body(o, false);
    body->SetMass(2);
    body->AddForce({2, 0, 0}, c.mode);
    Step();
    // The body has neither gravity nor a starting velocity, so its whole speed comes from the one
    // push.
    EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f);
    Step();  // forces last one step; impulses are a change of velocity once
    EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f);
    engine().DestroyImmediate(*o);
  }
  // A kinematic body must ignore the impulse, so its position is compared exactly and not within a
  // tolerance.
  GameObject* o = Sphere("Kinematic", {0, 0, 0}, 0.5f);
  Rigidbody* body = Body(o, true);
  body->AddImpulse({5, 0, 0});
  Step();
  EXPECT_EQ(o->transform().Position(), Vec3(0));
}

TEST_F(BodiesTest, GravityAndDragFollowTheirDefinitions) {
  GameObject* faller = Sphere("Faller", {0, 100, 0}, 0.5f);
  Rigidbody* falling = Body(faller, false, true);
  GameObject* glider = Sphere("Glider", {10, 0, 0}, 0.5f);
  Rigidbody* gliding = Body(glider, false);
  // Sixty steps at drag 1 leave 10 * (60 / 61)^60, about 3.71. The smooth curve 10 / e would give
  // 3.68, which the tolerance of 0.001 tells apart.
  gliding->SetDrag(1);
  gliding->SetVelocity({10, 0, 0});

  Simulate(1);
  EXPECT_NEAR(falling->Velocity().y, -9.81f, 1e-3f);
  // The exact fall is 4.905 units. Adding up 60 steps that each move at their new speed gives
  // about 4.99, which is why 0.1 is allowed.
  EXPECT_NEAR(faller->transform().Position().y, 100 - 9.81f * 0.5f, 0.1f);
  // Each step keeps 1 / (1 + drag * dt) of the speed.
  EXPECT_NEAR(gliding->Velocity().x, 10 * std::pow(1 / (1 + kFrame), 60.0f), 1e-3f);
  EXPECT_NEAR(glider->transform().Position().y, 0, 1e-5f);
}

TEST_F(BodiesTest, FrozenAxesNeitherMoveNorTurn) {
  GameObject* o = Box("Crate", {0, 0, 0}, {1, 1, 1});
  Rigidbody* body = Body(o, false);
  RigidbodyConstraints k;
  k.freezePositionY = true;
  k.freezeRotationX = k.freezeRotationY = k.freezeRotationZ = true;
  body->SetConstraints(k);
  // The push has a free part along x and a larger frozen part along y, so one impulse shows both
  // that the body still moves and that the freeze holds.
  body->AddImpulse({1, 5, 0});
  body->AddTorque({3, 3, 3}, ForceMode::Impulse);
  Simulate(0.5f);
  EXPECT_GT(o->transform().Position().x, 0.4f);
  // Exact equality: a frozen axis must not drift and be pulled back, it must not change at all.
  EXPECT_EQ(o->transform().Position().y, 0);
  EXPECT_EQ(o->transform().Rotation(), Quat(1, 0, 0, 0));
}

// A collider can find its body on its own object or on a parent, and either may be added first.
// Each case has to end with the same link and the same resting pose.
TEST_F(BodiesTest, ABodyCarriesTheCollidersOfItsObjectAndChildrenWhateverTheOrderTheyCameIn) {
  struct Case {
    const char* name;
    bool bodyFirst;
    bool onChild;
  } cases[] = {{"collider first", false, false}, {"body first", true, false}, {"collider on a child", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Create("Crate");
    crate->transform().SetPosition({0, 3, 0});
    // The holder carries the collider: the crate itself, or a child placed under it.
    GameObject* holder = c.onChild ? Create("Part", &crate->transform()) : crate;
    if (c.bodyFirst) Body(crate, false, true)->SetFreezeRotation(true);
    // Raising the centre by 0.5 puts the box's bottom at the crate's own position. The crate
    // therefore rests at y = 0 on the floor's top, and the ray below meets the box's top at y = 1.
    holder->AddComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});
    if (!c.bodyFirst) Body(crate, false, true)->SetFreezeRotation(true);
    EXPECT_EQ(holder->GetComponent<Collider>()->AttachedRigidbody(), crate->GetComponent<Rigidbody>());

    // A fall of 3 units takes about 0.8 seconds, so two seconds leave time to settle.
    Simulate(2);
    EXPECT_NEAR(crate->transform().Position().y, 0, 0.02f);  // the box's bottom rests on the floor
    auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, holder->GetComponent<Collider>());
    EXPECT_NEAR(hit->point.y, 1, 0.02f);

    // Without its body the collider stays where it is, as a static one.
    crate->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(holder->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    Simulate(0.5f);
    // With its body disabled the crate no longer answers to gravity, and it keeps the height it
    // had.
    EXPECT_NEAR(crate->transform().Position().y, 0, 0.02f);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    engine().DestroyImmediate(*floor);
    engine().DestroyImmediate(*crate);
  }
}

// A transform write between steps has to replace the body's own pose without touching its
// velocity.
TEST_F(BodiesTest, ATransformWrittenByCodeTeleportsADynamicBody) {
  GameObject* o = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody* body = Body(o, false);
  body->SetVelocity({1, 0, 0});
  Step();
  o->transform().SetPosition({20, 0, 0});
  Step();
  // The step after the write starts from 20 and adds 1 unit per second for one frame, about
  // 20.0167. The distance covered before the teleport must not show up in it.
  EXPECT_NEAR(o->transform().Position().x, 20 + kFrame, 1e-4f);
  EXPECT_NEAR(body->Position().x, 20 + kFrame, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 1, 1e-5f);
}

}  // namespace
}  // namespace physics_test
