#include <gtest/gtest.h>

#include <vector>

#include "autoplay/NavGrid.h"

using autoplay::Footprint;
using autoplay::NavGrid;
using platform::Vec2;

namespace {

constexpr float kRadius = 0.5f;

Footprint Box(Vec2 centre, Vec2 half) {
  Footprint f;
  f.centre = centre;
  f.halfSize = half;
  return f;
}

/// The straight segments of a route, checked at fine steps against a footprint grown by `margin`.
bool RouteTouches(Vec2 from, const std::vector<Vec2>& route, const Footprint& f, float margin) {
  Vec2 a = from;
  for (Vec2 b : route) {
    for (int i = 0; i <= 100; ++i)
      if (f.Contains(a + (b - a) * (i / 100.0f), margin)) return true;
    a = b;
  }
  return false;
}

/// A 20 x 20 floor with a wall across the middle from the west edge, open at its east end.
class NavGridTest : public testing::Test {
 protected:
  void SetUp() override {
    grid.Reset({-10, -10}, {10, 10}, 0.25f);
    grid.Block(wall, kRadius);
  }
  NavGrid grid;
  const Footprint wall = Box({-3, 0}, {7, 0.25f});
  std::vector<Vec2> route;
};

TEST_F(NavGridTest, ARouteGoesRoundAWallKeepingTheWalkersRadiusAndEndsOnTheGoal) {
  const Vec2 from{-4, -3}, to{-4, 3};
  ASSERT_TRUE(grid.FindRoute(from, to, 0, route));
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route.back(), to);
  EXPECT_FALSE(RouteTouches(from, route, wall, kRadius - 0.2f)) << "no segment cuts through the wall";
  EXPECT_LE(route.size(), 6u) << "straightened into a few waypoints, not one a cell";

  // In the open, one straight leg.
  ASSERT_TRUE(grid.FindRoute({-8, -6}, {8, -6}, 0, route));
  EXPECT_EQ(route.size(), 1u);
}

TEST_F(NavGridTest, ZonesOnTheWayAreAvoidedOrSkirtedUnlessTheyAreTheGoal) {
  // A zone across the gap at the wall's east end, the only way north.
  const Footprint gate = Box({6, 0}, {2, 1});
  const struct {
    NavGrid::ZoneRule rule;
    int goal;
    bool found;
    bool crosses;
  } cases[] = {
      {NavGrid::ZoneRule::Avoid, 0, false, false},  // kept out of: no way round
      {NavGrid::ZoneRule::Avoid, 7, true, true},    // the goal zone itself may be crossed
      {NavGrid::ZoneRule::Penalty, 0, true, true},  // costly, but the only way
      {NavGrid::ZoneRule::Free, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    grid.Reset({-10, -10}, {10, 10}, 0.25f);
    grid.Block(wall, kRadius);
    grid.Block(Box({9.5f, 0}, {0.5f, 0.25f}), kRadius);  // the wall's far end: the gap is the zone
    grid.MarkZone(gate, 7, c.rule, kRadius);
    const bool found = grid.FindRoute({0, -4}, {0, 4}, c.goal, route);
    EXPECT_EQ(found, c.found);
    if (found) {
      EXPECT_EQ(RouteTouches({0, -4}, route, gate, 0), c.crosses);
    }
  }

  // A penalty zone is skirted where a short detour exists.
  grid.Reset({-10, -10}, {10, 10}, 0.25f);
  const Footprint intake = Box({0, 0}, {1, 1});
  grid.MarkZone(intake, 3, NavGrid::ZoneRule::Penalty, kRadius);
  ASSERT_TRUE(grid.FindRoute({-4, 0}, {4, 0}, 0, route));
  EXPECT_FALSE(RouteTouches({-4, 0}, route, intake, kRadius - 0.2f));
  ASSERT_TRUE(grid.FindRoute({-4, 0}, {0, 0}, 3, route));
  EXPECT_EQ(route.back(), Vec2(0, 0)) << "into it when it is the goal";
}

TEST_F(NavGridTest, AGoalInsideAnObstacleIsReachedAtTheNearestFreeCellAndAWalledInOneNotAtAll) {
  ASSERT_TRUE(grid.FindRoute({-4, -3}, {-4, 0}, 0, route));
  EXPECT_TRUE(grid.Blocked({-4, 0}));
  EXPECT_FALSE(grid.Blocked(route.back()));
  EXPECT_LT(glm::distance(route.back(), Vec2(-4, 0)), 1.0f);

  // A pen of four walls north of the wall: nothing leads in.
  for (const Footprint& side : {Box({5, 4}, {2, 0.2f}), Box({5, 8}, {2, 0.2f}), Box({3, 6}, {0.2f, 2}), Box({7, 6}, {0.2f, 2})})
    grid.Block(side, kRadius);
  EXPECT_FALSE(grid.FindRoute({-4, -3}, {5, 6}, 0, route));

  // Only the south-west square is floor: the rest is no way either.
  grid.KeepTo({Box({-5, -5}, {4, 4})});
  EXPECT_TRUE(grid.Blocked({5, -5}));
  EXPECT_FALSE(grid.Blocked({-5, -5}));
}

}  // namespace
