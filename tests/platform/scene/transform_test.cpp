/*
 * Checks the rotation helpers first, then how a Transform combines its local placement with its
 * parent's. Expected values are worked out by hand and compared within a small tolerance. The
 * fixture tests cover placement under a moved, turned and scaled parent, changing parents with and
 * without keeping the world placement, and destruction passing down to children.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerRoundTripsAndFollowsTheAxisConventions) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 90, 0}, {45, 0, 0}, {0, 0, 270}, {350, 181, 5}};
  for (const Vec3& e : cases) {
    const Quat q = math::Euler(e);
    const Quat back = math::Euler(math::ToEuler(q));
    // Compares rotations, not angles: several sets of Euler angles describe one rotation, so {350,
    // 181, 5} may come back as other numbers and still be right.
    EXPECT_LT(math::Angle(q, back), 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(math::Euler({0, 90, 0}) * math::kForward, {1, 0, 0});  // yaw right turns forward to +x
  ExpectNear(math::Euler({90, 0, 0}) * math::kForward, {0, -1, 0});  // pitch down
  // Angles are read back as positive values, so -90 returns as 270.
  ExpectNear(math::ToEuler(math::Euler({0, -90, 0})), {0, 270, 0});
}

TEST(MathTest, LookRotationAndSlerp) {
  const Quat look = math::LookRotation({1, 0, 1});
  ExpectNear(look * math::kForward, glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(look * math::kUp, {0, 1, 0});
  const Quat half = math::Slerp(Quat(1, 0, 0, 0), math::Euler({0, 90, 0}), 0.5f);
  EXPECT_NEAR(math::ToEuler(half).y, 45.0f, 1e-3f);
  // A zero direction has nothing to look along and gives the identity rotation instead of NaNs.
  EXPECT_EQ(math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, ChildFollowsParentPlacement) {
  Transform& parent = Create("P")->transform();
  Transform& child = Create("C", &parent)->transform();
  child.SetLocalPosition({1, 0, 0});
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned by the yaw of 90 to (0, 0, -2) and moved by
  // the parent's 10 along x.
  ExpectNear(child.Position(), {10, 0, -2});
  ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});
  ExpectNear(parent.InverseTransformPoint({10, 0, -2}), {1, 0, 0});
  ExpectNear(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
  EXPECT_NEAR(child.EulerAngles().y, 90.0f, 1e-3f);
  // Turned itself as well: its world rotation is the parent's then its own, as its matrix says.
  child.SetLocalEulerAngles({90, 0, 0});
  // Directions are not scaled but points are, so the two sides below agree only with the scale
  // back at 1.
  parent.SetLocalScale({1, 1, 1});
  for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
    ExpectNear(child.TransformDirection(axis), child.TransformPoint(axis) - child.Position());
}

TEST_F(TransformTest, ReparentingKeepsOrResetsWorldPlacement) {
  Transform& a = Create("A")->transform();
  Transform& b = Create("B")->transform();
  a.SetPosition({5, 0, 0});
  a.SetLocalScale({2, 2, 2});
  b.SetPosition({0, 3, 0});
  b.SetParent(&a, true);
  ExpectNear(b.Position(), {0, 3, 0});
  // The offset from a is (-5, 3, 0), halved by a's scale of 2.
  ExpectNear(b.LocalPosition(), {-2.5f, 1.5f, 0});
  ExpectNear(b.LossyScale(), {1, 1, 1});
  ExpectNear(b.LocalScale(), {0.5f, 0.5f, 0.5f});
  b.SetParent(nullptr, true);
  ExpectNear(b.Position(), {0, 3, 0});
  ExpectNear(b.LossyScale(), {1, 1, 1});
  b.SetParent(&a, false);
  ExpectNear(b.LocalPosition(), {0, 3, 0});
  // The local (0, 3, 0) is now kept and reread under a: scaled to (0, 6, 0), then moved by 5 along
  // x.
  ExpectNear(b.Position(), {5, 6, 0});
  a.SetParent(&b);  // would be a cycle: refused
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(TransformTest, DestroyingAParentDestroysItsChildren) {
  GameObject* p = Create("P");
  // Held through a Ref, which can still be asked after the object is gone; a plain pointer could
  // not.
  Ref<GameObject> child(Create("C", &p->transform()));
  engine().Destroy(*p);
  Step();
  EXPECT_FALSE(child);
}

}  // namespace
