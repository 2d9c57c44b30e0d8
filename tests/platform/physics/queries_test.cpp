// Line and ray casts: nearest hit, layer masks, triggers.
#include <gmock/gmock.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

/// Run uncrowded and crowded: a cast masked to layers that few colliders use tests them one by one,
/// one on crowded layers walks the broadphase; both must answer alike.
class QueriesTest : public PhysicsFixture, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // Along +x: a trigger, then solid boxes on layers 1, 2 and 1 again, each 1 unit wide.
    Place("Trigger", 1, 4, true);
    // Each box is 1 wide, so the near faces lie half a unit before the centres: Trigger at 0.5,
    // Near at 1.5, Middle at 3.5 and Far at 5.5. The expected distances below are these numbers.
    Place("Near", 2, 1, false);
    Place("Middle", 4, 2, false);
    Place("Far", 6, 1, false);
    // The crowd on layers 1 and 2, far below every cast.
    if (GetParam())
      for (int i = 0; i < 40; ++i) Box("Crowd", {static_cast<float>(i), -20, 0}, {1, 1, 1}, false)->SetLayer(1 + i % 2);
  }
  // The layer is set after the collider has been added, so the world must follow a layer change on
  // an existing collider.
  void Place(const std::string& name, float x, int layer, bool trigger) {
    GameObject* o = Box(name, {x, 0, 0}, {1, 1, 1}, trigger);
    o->SetLayer(layer);
  }
};

TEST_P(QueriesTest, LinecastReturnsTheNearestColliderOnTheMask) {
  struct Case {
    const char* name;
    // A y other than zero also moves the start to y = 2, which keeps the cast parallel to the row
    // and 1.5 units above the boxes.
    Vec3 end;
    LayerMask mask;
    TriggerQuery triggers;
    const char* hit;  // null: no hit
    float distance;
  } cases[] = {
      {"all layers, triggers ignored", {10, 0, 0}, kAllLayers, TriggerQuery::Ignore, "Near", 1.5f},
      {"all layers with triggers", {10, 0, 0}, kAllLayers, TriggerQuery::Collide, "Trigger", 0.5f},
      {"the trigger's layer alone, ignored", {10, 0, 0}, LayerBit(4), TriggerQuery::Ignore, nullptr, 0},
      {"layer 2 skips the nearer layer 1", {10, 0, 0}, LayerBit(2), TriggerQuery::Ignore, "Middle", 3.5f},
      {"layers 1 and 2", {10, 0, 0}, LayerBit(1) | LayerBit(2), TriggerQuery::Ignore, "Near", 1.5f},
      {"no layer", {10, 0, 0}, 0, TriggerQuery::Collide, nullptr, 0},
      {"segment ends short of the first box", {1.4f, 0, 0}, kAllLayers, TriggerQuery::Ignore, nullptr, 0},
      {"segment passing beside the boxes", {10, 2, 0}, kAllLayers, TriggerQuery::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 start = c.end.y ? Vec3(0, 2, 0) : Vec3(0);
    auto hit = Physics::Linecast(start, c.end, c.mask, c.triggers);
    if (!c.hit) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The casts that hit start at x = 0 and run along +x, so the hit's x equals its distance.
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  }
}

TEST_P(QueriesTest, RaycastHonoursItsLengthAndDirection) {
  // Ends 0.1 short of Near's face at 1.5. The trigger at 0.5 lies within reach, so this also shows
  // that triggers are ignored by default.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.4f));
  // The length counts in world units and not in multiples of the direction, so 1.6 with a
  // direction of length 3 still hits at 1.5.
  auto hit = Physics::Raycast({0, 0, 0}, {3, 0, 0}, 1.6f);  // the direction need not be unit length
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
  // A zero direction is answered with no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  auto back = Physics::Raycast({10, 0, 0}, {-1, 0, 0});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->collider->gameObject().Name(), "Far");
  EXPECT_NEAR(back->normal.x, 1, 1e-4f);
}

TEST_P(QueriesTest, CastsFollowLayerChangesAndCollidersLeavingTheWorld) {
  GameObject* near = engine().Find("Near");
  // Near leaves layer 1, so a cast on that layer passes it and Middle and reaches Far. The steps
  // below then take Near and Middle out of the world one after the other, and no step is simulated
  // in between.
  near->SetLayer(2);
  EXPECT_EQ(Physics::Linecast({0, 0, 0}, {10, 0, 0}, LayerBit(1))->collider->gameObject().Name(), "Far");
  near->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Physics::Linecast({0, 0, 0}, {10, 0, 0})->collider->gameObject().Name(), "Middle");
  engine().Find("Middle")->SetActive(false);
  EXPECT_EQ(Physics::Linecast({0, 0, 0}, {10, 0, 0})->collider->gameObject().Name(), "Far");
}

TEST_P(QueriesTest, ACastFindsTheRightColliderAmongABodysParts) {
  GameObject* body = Create("Body");
  body->transform().SetPosition({0, 5, 0});
  body->AddComponent<BoxCollider>();
  GameObject* arm = Create("Arm", &body->transform());
  arm->transform().SetLocalPosition({3, 0, 0});
  arm->AddComponent<SphereCollider>()->SetRadius(0.5f);
  // Added last, so it has to take in both the box on its own object and the sphere on the child.
  Rigidbody* rb = Body(body, true);

  // The arm's centre is at (3, 5, 0), so a ray straight down meets the sphere's top at 5 + 0.5.
  auto armHit = Physics::Raycast({3, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(armHit);
  EXPECT_EQ(armHit->collider, arm->GetComponent<Collider>());
  EXPECT_NEAR(armHit->point.y, 5.5f, 1e-3f);
  EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0})->collider, body->GetComponent<Collider>());

  // MovePosition takes effect in the next step. The arm keeps its offset and rises with the body
  // to y = 8, and its top to 8.5.
  rb->MovePosition({0, 8, 0});
  Step();
  EXPECT_NEAR(arm->transform().Position().y, 8, 1e-5f);
  EXPECT_NEAR(Physics::Raycast({3, 10, 0}, {0, -1, 0})->point.y, 8.5f, 1e-3f);
  // Neither part is on layer 3. In the crowded run the ray is long enough to reach the crowd at y
  // = -20, which the mask must leave out as well.
  EXPECT_EQ(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 100, LayerBit(3)), std::nullopt);
}

// Runs each test without the crowd and with it, under readable names in place of the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(Crowding, QueriesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Crowded" : "Few"; });

}  // namespace
}  // namespace physics_test
