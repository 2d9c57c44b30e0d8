#include "platform/render/Framing.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

class FramingTest : public EngineFixture {};

/// A yard-like set of points (wide, shallow, a tall thing at the back) framed from above at 50 degrees,
/// on screens of every shape and into regions with room kept free: placed at the solution, a real camera
/// sees every point inside the region, and one axis is tight (a point on each of its two edges).
TEST_F(FramingTest, EveryPointShowsInsideTheRegionAndOneAxisIsTight) {
  Bounds floor{{0.5f, 0.5f, 10}, {34, 1, 20}}, tower{{10, 3, 19}, {2, 6, 2}};
  std::vector<Vec3> points;
  for (const Bounds& box : {floor, tower}) {
    Vec3 corners[8];
    BoxCorners(box, corners);
    points.insert(points.end(), corners, corners + 8);
  }
  GameObject* o = Create("Camera");
  o->transform().SetEulerAngles({50, 0, 0});
  Camera* camera = o->AddComponent<Camera>();
  camera->SetFieldOfView(40);

  const struct {
    int width, height;
    Vec2 min, max;
  } cases[] = {
      {720, 1280, {0, 0}, {1, 1}},  // a phone held upright
      {1080, 1920, {0.02f, 0.05f}, {0.98f, 0.9f}},
      {1280, 720, {0, 0}, {1, 1}},
      {1920, 1080, {0.1f, 0}, {1, 0.85f}},  // a region off the centre
      {1024, 768, {0, 0}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine().SetScreenSize(c.width, c.height);
    const Quat rotation = o->transform().Rotation();
    const Framing f = Framing::Solve(rotation, 40, camera->Aspect(), points, c.min, c.max, 0.5f);
    ASSERT_TRUE(f.found);
    // Anywhere in the ranges will do; the middle and a corner are tried.
    for (const Vec2 pick : {(Vec2(f.rightRange.x, f.upRange.x) + Vec2(f.rightRange.y, f.upRange.y)) * 0.5f,
                            Vec2(f.rightRange.y, f.upRange.x)}) {
      o->transform().SetPosition(f.Position(rotation, pick.x, pick.y));
      Vec2 lo(1e9f), hi(-1e9f);
      for (const Vec3& p : points) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0.5f - 1e-3f);
        lo = glm::min(lo, Vec2(s) / Screen::Size());
        hi = glm::max(hi, Vec2(s) / Screen::Size());
      }
      EXPECT_GE(lo.x, c.min.x - 1e-3f);
      EXPECT_GE(lo.y, c.min.y - 1e-3f);
      EXPECT_LE(hi.x, c.max.x + 1e-3f);
      EXPECT_LE(hi.y, c.max.y + 1e-3f);
      const bool tightAcross = lo.x - c.min.x < 2e-3f && c.max.x - hi.x < 2e-3f;
      const bool tightUp = lo.y - c.min.y < 2e-3f && c.max.y - hi.y < 2e-3f;
      EXPECT_TRUE(tightAcross || tightUp)
          << "from " << lo.x << ", " << lo.y << " to " << hi.x << ", " << hi.y;
    }
  }
}

TEST_F(FramingTest, NoPointsOrARegionWithoutAreaFindNothing) {
  const Vec3 one[] = {{0, 0, 5}};
  EXPECT_FALSE(Framing::Solve(Quat(1, 0, 0, 0), 60, 1.5f, {}, {0, 0}, {1, 1}, 0.3f).found);
  EXPECT_FALSE(Framing::Solve(Quat(1, 0, 0, 0), 60, 1.5f, one, {0.5f, 0}, {0.5f, 1}, 0.3f).found);
  // A single point: the camera may come as close as the near distance allows.
  const Framing f = Framing::Solve(Quat(1, 0, 0, 0), 60, 1.5f, one, {0, 0}, {1, 1}, 0.3f);
  ASSERT_TRUE(f.found);
  EXPECT_NEAR(f.depth, 4.7f, 1e-4f);
}

}  // namespace
