/*
 * Checks the shorthand tweens for jumps, paths, punches, rotations and moves by the motion they
 * produce. Tests start them on fresh Transforms, step time on and compare sampled positions,
 * scales or rotations with values worked out separately. Sampling loops use steps of 1/64 or 1/128
 * s, which binary floats hold exactly, so the steps add up to the full duration without rounding
 * and the end can be compared with ==.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/tween/Path.h"
#include "tests/platform/tween/TweenFixture.h"

using namespace platform;

namespace {

class TweenShortcutTest : public tweentest::TweenFixture {};

// Compares whole rotations instead of Euler components, so 270 and -90 about one axis count as the
// same.
float AngleTo(const Transform& t, const Vec3& euler) { return math::Angle(t.Rotation(), math::Euler(euler)); }

TEST_F(TweenShortcutTest, JumpsRiseByThePowerOncePerJumpAndLandOnTheEnd) {
  struct Case {
    int jumps;
    Vec3 end;
  };
  for (const Case c : {Case{1, Vec3(4, 0, 0)}, Case{2, Vec3(4, 0, 0)}, Case{3, Vec3(4, 1, -2)}}) {
    Transform& t = NewTransform("Item");
    Sequence jump = Tween::Jump(t, c.end, 2, c.jumps, 1);
    EXPECT_FLOAT_EQ(jump.DurationSeconds(), 1);
    std::vector<Vec3> path;
    constexpr float kStep = 1.0f / 64;
    for (int k = 0; k < 64; ++k) {
      tweens().Update(kStep);
      path.push_back(t.Position());
    }
    int apexes = 0;
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
      // A sample is an apex if it is above the one before and not below the one after, so two
      // equal samples at the top count once.
      if (path[k].y - path[k - 1].y <= 0 || path[k].y - path[k + 1].y < 0) continue;
      ++apexes;
      // The height above the straight line from start to end is the power.
      const float line = c.end.y * path[k].x / c.end.x;
      EXPECT_NEAR(path[k].y - line, 2, 0.01f) << c.jumps << " jumps";
    }
    EXPECT_EQ(apexes, c.jumps);
    // The first sample was taken after one step, so index k belongs to time (k + 1) / 64.
    for (std::size_t k = 0; k < path.size(); ++k)  // the horizontal motion runs evenly
      EXPECT_NEAR(path[k].x, c.end.x * (k + 1) * kStep, 1e-4f);
    EXPECT_EQ(path.back(), c.end);
    EXPECT_FALSE(jump.IsAlive());
  }
}

TEST_F(TweenShortcutTest, AJumpBelongsToItsTransform) {
  Transform& t = NewTransform("Item");
  Sequence jump = Tween::Jump(t, Vec3(1, 0, 0), 1, 1, 1);
  EXPECT_TRUE(Tween::IsTweening(t));
  // The jump counts as one tween for its target, however many parts the sequence has.
  EXPECT_EQ(Tween::KillByTarget(t), 1);
  EXPECT_FALSE(jump.IsAlive());
}

TEST_F(TweenShortcutTest, PathsPassThroughTheirPointsAndLookAhead) {
  struct Case {
    PathType type;
    PathMode mode;
    std::vector<Vec3> points;
    std::vector<Vec3> through;  // points the path must pass through
  };
  const std::vector<Vec3> walk = {Vec3(2, 0, 0), Vec3(2, 0, 2), Vec3(4, 1, 4), Vec3(0, 1, 6)};
  // The Bezier points come in threes, and the third of each three is the one listed as passed
  // through: (2, 0, 2) and (4, 1, 4). The others just bend the curve.
  const Case cases[] = {
      {PathType::Linear, PathMode::Full3D, walk, walk},
      {PathType::CatmullRom, PathMode::Full3D, walk, walk},
      {PathType::CatmullRom, PathMode::TopDown, walk, walk},
      {PathType::CubicBezier, PathMode::Full3D,
       {Vec3(0, 0, 1), Vec3(2, 0, 1), Vec3(2, 0, 2), Vec3(2, 0, 3), Vec3(3, 1, 4), Vec3(4, 1, 4)},
       {Vec3(2, 0, 2), Vec3(4, 1, 4)}},
  };
  for (const Case& c : cases) {
    Transform& t = NewTransform("Customer", Vec3(0));
    const PathOptions options{.type = c.type, .mode = c.mode, .resolution = 10, .lookAhead = 0.01f};
    Tween::MovePath(t, c.points, 7, options).SetEase(Ease::Linear);
    // A second curve from the same points, type, resolution and start serves as the reference for
    // where the object should be.
    PathCurve curve;
    curve.SetWaypoints(c.points, c.type, 10);
    curve.Build(Vec3(0));

    std::vector<float> closest(c.through.size(), 1e9f);
    constexpr float kStep = 1.0f / 128;
    for (int k = 1; k <= 7 * 128; ++k) {
      tweens().Update(kStep);
      for (std::size_t p = 0; p < c.through.size(); ++p)
        closest[p] = std::min(closest[p], glm::length(t.Position() - c.through[p]));
      // The checks against the curve run at every 100th step. The last is k = 800, where u is 800
      // / 128 / 7 = 0.893, so u + 0.01 stays inside the path.
      if (k % 100 != 0) continue;
      const float u = k * kStep / 7;
      EXPECT_LT(glm::length(t.Position() - curve.PointAt(u)), 1e-4f);
      Vec3 ahead = curve.PointAt(u + 0.01f) - curve.PointAt(u);
      // A top-down path turns the object about the vertical axis alone, so the climb is taken out
      // of the expected direction.
      if (c.mode == PathMode::TopDown) ahead.y = 0;
      EXPECT_GT(glm::dot(t.Forward(), glm::normalize(ahead)), 0.9999f) << "faces 1% of the path ahead";
      if (c.mode == PathMode::TopDown) {
        EXPECT_NEAR(t.Forward().y, 0, 1e-5f);
      }
    }
    for (std::size_t p = 0; p < c.through.size(); ++p) EXPECT_LT(closest[p], 0.01f) << "point " << p;
    EXPECT_EQ(t.Position(), c.through.back());
  }
}

// The path is 3 + 1 = 4 units long and takes 4 s, so the speed is one unit per second whatever the
// length of a leg: 3.5 s puts the walker halfway along the second.
TEST_F(TweenShortcutTest, PathsMoveAtAnEvenSpeedAlongTheCurve) {
  Transform& t = NewTransform("Walker");
  const Vec3 points[] = {Vec3(3, 0, 0), Vec3(3, 0, 1)};
  Tween::MovePath(t, points, 4, {.type = PathType::Linear}).SetEase(Ease::Linear);
  Advance(3);  // 3 of the 4 units
  EXPECT_NEAR(glm::length(t.Position() - Vec3(3, 0, 0)), 0, 1e-5f);
  Advance(0.5f);
  EXPECT_NEAR(glm::length(t.Position() - Vec3(3, 0, 0.5f)), 0, 1e-5f);
}

TEST_F(TweenShortcutTest, PunchSwingsAroundTheStartAndReturnsToIt) {
  Transform& t = NewTransform("Icon");
  // A start other than 1 shows that the punch returns to the scale it found.
  t.SetLocalScale(Vec3(2));
  Tween::PunchScale(t, Vec3(0.5f), 1, 5, 1).SetEase(Ease::Linear);
  float low = 2, high = 2;
  for (int k = 0; k < 64; ++k) {
    tweens().Update(1.0f / 64);
    low = std::min(low, t.LocalScale().x);
    high = std::max(high, t.LocalScale().x);
  }
  EXPECT_GT(high, 2.4f);
  EXPECT_LT(low, 1.7f) << "full elasticity swings past the start";
  EXPECT_EQ(t.LocalScale(), Vec3(2));
}

TEST_F(TweenShortcutTest, RotationsTakeTheShortestRouteOrTurnBeyond360) {
  Transform& shortest = NewTransform("Part");
  // Half a second in, the short way from 0 to 270 stands at -45, while the long way would be at
  // 135.
  Tween::Rotate(shortest, Vec3(0, 270, 0), 1).SetEase(Ease::Linear);
  Transform& spinner = NewTransform("Spinner");
  Tween::LocalRotate(spinner, Vec3(0, 360, 0), 1, RotateMode::Beyond360).SetEase(Ease::Linear).SetLoops(-1);
  Transform& twice = NewTransform("Twice");
  Tween::Rotate(twice, Vec3(0, 720, 0), 1, RotateMode::Beyond360).SetEase(Ease::Linear);

  Advance(0.25f);
  EXPECT_LT(AngleTo(spinner, Vec3(0, 90, 0)), 0.01f);
  Advance(0.25f);
  EXPECT_LT(AngleTo(shortest, Vec3(0, -45, 0)), 0.01f) << "270 is reached through -90, not +270";
  EXPECT_LT(AngleTo(spinner, Vec3(0, 180, 0)), 0.01f);
  EXPECT_LT(AngleTo(twice, Vec3(0)), 0.01f) << "one full turn done";
  Advance(0.5f);
  EXPECT_LT(AngleTo(shortest, Vec3(0, 270, 0)), 0.01f);
  Advance(0.25f);
  EXPECT_LT(AngleTo(spinner, Vec3(0, 90, 0)), 0.01f) << "the next turn has begun";
}

TEST_F(TweenShortcutTest, LocalAndWorldMovesWorkInTheirOwnSpaces) {
  Transform& parent = NewTransform("Parent", Vec3(10, 0, 0));
  parent.SetLocalScale(Vec3(2));
  struct Case {
    const char* name;
    TweenHandle (*start)(Transform&);
    Vec3 world;
  };
  const Case cases[] = {
      {"world", [](Transform& t) { return Tween::Move(t, Vec3(12, 2, 0), 1); }, Vec3(12, 2, 0)},
      {"world x", [](Transform& t) { return Tween::MoveX(t, 12, 1); }, Vec3(12, 0, 0)},
      {"local", [](Transform& t) { return Tween::LocalMove(t, Vec3(1, 1, 0), 1); }, Vec3(12, 2, 0)},
      {"local z", [](Transform& t) { return Tween::LocalMoveZ(t, 1, 1); }, Vec3(10, 0, 2)},
      {"scale", [](Transform& t) { return Tween::Scale(t, Vec3(3), 1); }, Vec3(10, 0, 0)},
  };
  for (const Case& c : cases) {
    // The child starts at the parent's origin, world (10, 0, 0). Under scale 2, local (1, 1, 0)
    // becomes (10 + 2, 2, 0), the same place as in the first world case.
    Transform& t = Create("Child", &parent)->transform();
    c.start(t);
    Advance(1);
    EXPECT_LT(glm::length(t.Position() - c.world), 1e-5f) << c.name;
  }
}

}  // namespace
