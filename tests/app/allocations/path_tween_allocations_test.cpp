// Path tweens borrow their curves from the tween engine and give them back when they end.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/tween/TweenFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using platform::PathType;
using platform::Transform;
using platform::Tween;
using platform::Vec3;

class PathTweenAllocationsTest : public tweentest::TweenFixture {};

// Walks one after another, as customers walk to their helicopters, each landing in another slot of
// the pool (other tweens come and go between them), and a walk of more points than reserved: the
// walks within the reservation take the reserved curve and allocate nothing; the longer one grows
// that curve once, and the next walk of its length finds it ready.
TEST_F(PathTweenAllocationsTest, WalksWithinTheReservationAllocateNothing) {
  std::vector<Vec3> path;
  for (int k = 1; k <= 6; ++k) path.push_back(Vec3(k, 0, k % 2));
  tweens().ReservePaths(1, path.size(), 10);
  Transform& walker = NewTransform("Walker");
  Transform& other = NewTransform("Other");
  Tween::Move(other, Vec3(1), 1);  // the pool's first page, made before counting
  Advance(1);

  auto walk = [&](std::span<const Vec3> points, int othersAlongside) {
    for (int k = 0; k < othersAlongside; ++k) Tween::Move(other, Vec3(static_cast<float>(k)), 8);
    Tween::MovePath(walker, points, 2, {.type = PathType::CatmullRom, .resolution = 10, .lookAhead = 0.01f});
    Advance(2);
    EXPECT_EQ(walker.Position(), points.back());
    walker.SetPosition(Vec3(0));
  };
  {
    testing_support::AllocationTrace trace;
    testing_support::AllocationScope scope;
    for (int round = 0; round < 4; ++round) walk(path, round);
    EXPECT_EQ(scope.Count(), 0u) << trace.Stacks();
  }
  EXPECT_EQ(tweens().PathCount(), 1u);

  path.push_back(Vec3(7, 0, 0));
  path.push_back(Vec3(8, 0, 1));
  walk(path, 1);
  {
    testing_support::AllocationScope scope;
    walk(path, 2);
    EXPECT_EQ(scope.Count(), 0u);
  }
  EXPECT_EQ(tweens().PathCount(), 1u);
}

}  // namespace
