// The closed-form overlap tests agree with Bullet's GJK on random placements; ray casts agree with
// a walk along the segment.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/ShapeQueries.h"

namespace {

using platform::shapes::Overlap;
using platform::shapes::Ray;

class RandomShapes {
 public:
  explicit RandomShapes(unsigned seed) : rng_(seed) {}

  std::unique_ptr<btConvexShape> Shape() {
    switch (std::uniform_int_distribution<int>(0, 4)(rng_)) {
      case 0: return std::make_unique<btBoxShape>(btVector3(Size(), Size(), Size()));
      case 1: return std::make_unique<btSphereShape>(Size());
      case 2: return std::make_unique<btCapsuleShape>(Size(), Size() * 2);
      case 3: return std::make_unique<btCapsuleShapeX>(Size(), Size() * 2);
      default: return std::make_unique<btCapsuleShapeZ>(Size(), Size() * 2);
    }
  }
  btTransform Place(float spread) {
    std::uniform_real_distribution<float> unit(-1, 1);
    btQuaternion q(unit(rng_), unit(rng_), unit(rng_), unit(rng_) + 1.5f);
    q.normalize();
    return btTransform(q, btVector3(unit(rng_), unit(rng_), unit(rng_)) * spread);
  }
  btVector3 Point(float spread) {
    std::uniform_real_distribution<float> unit(-1, 1);
    return btVector3(unit(rng_), unit(rng_), unit(rng_)) * spread;
  }

 private:
  float Size() { return std::uniform_real_distribution<float>(0.1f, 1.5f)(rng_); }
  std::mt19937 rng_;
};

TEST(ShapeQueriesTest, OverlapAgreesWithBulletsSignedDistance) {
  RandomShapes random(7);
  int compared = 0, overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    auto a = random.Shape(), b = random.Shape();
    const btTransform ta = random.Place(0.5f), tb = random.Place(2.5f);
    btGjkEpaSolver2::sResults results;
    if (!btGjkEpaSolver2::SignedDistance(a.get(), ta, b.get(), tb, btVector3(1, 0, 0), results)) continue;
    // Bullet measures between the shapes' cores; each margin rounds its shape outwards (a box's
    // corners by up to 0.03 more than ours, which are sharp).
    const btScalar distance = results.distance - a->getMargin() - b->getMargin();
    if (std::abs(distance) < 0.05f) continue;
    ++compared;
    overlapping += distance < 0;
    ASSERT_EQ(Overlap(*a, ta, *b, tb), distance < 0)
        << "case " << i << ": " << a->getName() << " and " << b->getName() << ", distance " << distance;
  }
  EXPECT_GT(compared, 3500);
  EXPECT_GT(overlapping, 500);  // both answers are well represented
  EXPECT_LT(overlapping, compared - 500);
}

bool Inside(const btCollisionShape& shape, const btTransform& place, const btVector3& point) {
  return Overlap(btSphereShape(1e-5f), btTransform(btQuaternion::getIdentity(), point), shape, place);
}

// The oracle walks the segment in small steps with the overlap test checked above.
TEST(ShapeQueriesTest, RayFindsTheFirstPointOfTheSegmentInsideTheShape) {
  RandomShapes random(11);
  constexpr int kSamples = 1000;
  int hits = 0;
  for (int i = 0; i < 1200; ++i) {
    auto shape = random.Shape();
    const btTransform place = random.Place(1);
    const btVector3 from = random.Point(4), to = random.Point(4);
    int first = -1;
    for (int k = 0; k <= kSamples && first < 0; ++k)
      if (Inside(*shape, place, from.lerp(to, btScalar(k) / kSamples))) first = k;
    btScalar fraction;
    btVector3 normal;
    const bool hit = Ray(*shape, place, from, to, fraction, normal);
    if (first == 0 || first < 0) {
      // Starting inside never hits; a miss of every sample allows only a graze between two of them.
      if (first == 0 || !hit) {
        EXPECT_FALSE(hit) << "case " << i;
        continue;
      }
    } else {
      ASSERT_TRUE(hit) << "case " << i << ": " << shape->getName();
      EXPECT_LE(fraction, btScalar(first) / kSamples + 1e-5f) << "case " << i;
      EXPECT_GT(fraction, btScalar(first - 1) / kSamples - 1e-5f) << "case " << i;
      ++hits;
    }
    const btVector3 point = from.lerp(to, fraction);
    EXPECT_NEAR(normal.length(), 1, 1e-4f);
    EXPECT_FALSE(Inside(*shape, place, point + normal * 2e-3f)) << "case " << i << ": the normal points out";
    EXPECT_TRUE(Inside(*shape, place, point - normal * 2e-3f)) << "case " << i << ": the point is on the surface";
    EXPECT_LT(normal.dot(to - from), 0) << "case " << i << ": the segment enters against the normal";
  }
  EXPECT_GT(hits, 120);
}

}  // namespace
