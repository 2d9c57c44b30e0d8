/*
 * Checks the camera's mappings between world and screen on a 1280 x 720 screen, and which camera
 * counts as the main one. Screen points have their origin at the bottom left with y upwards, and
 * their z is the distance along the camera's forward axis in world units. Known points pin down
 * WorldToScreenPoint first; the later tests then use it as the reference for the inverse mapping,
 * the rays and the projection matrix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Compares by component, so a failure shows which axis is off. The default tolerance is a
// thousandth of a pixel for x and y and of a world unit for z.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public EngineFixture {
 protected:
  // Angles are in degrees. The camera keeps its default lens, so a test that depends on the field
  // of view or the projection sets it afterwards.
  Camera* MakeCamera(const std::string& name, const Vec3& position = Vec3(0), const Vec3& euler = Vec3(0)) {
    GameObject* o = Create(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
  // 1280 x 720 headless; a 90 degree vertical view makes the view's half-height equal the depth.
  const float aspect = 1280.0f / 720.0f;
  Camera* ahead = MakeCamera("Ahead");
  ahead->SetFieldOfView(90);
  Camera* right = MakeCamera("FacingRight", {0, 2, 0}, {0, 90, 0});  // forward is +x
  right->SetFieldOfView(90);
  Camera* ortho = MakeCamera("Ortho", {1, 1, -5});
  ortho->SetOrthographic(true);
  // The size is half the view's height. From a camera at (1, 1, -5), a point 5 above and 5 *
  // aspect to the right is the top right corner, (1280, 720), and its depth is 20 + 5 = 25.
  ortho->SetOrthographicSize(5);

  // Worked example for the 90 degree view: at depth 5 a height of 2.5 is half the half-height, so
  // y = 360 + 0.5 * 360 = 540, and likewise x = 640 + 320 = 960. A point behind the camera is not
  // rejected; its negative z is what tells it apart.
  const struct {
    const char* what;
    Camera* camera;
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {"centre", ahead, {0, 0, 10}, {640, 360, 10}},
      {"top edge", ahead, {0, 10, 10}, {640, 720, 10}},
      {"right edge", ahead, {10 * aspect, 0, 10}, {1280, 360, 10}},
      {"bottom-left corner", ahead, {-4 * aspect, -4, 4}, {0, 0, 4}},
      {"halfway up the right half", ahead, {2.5f * aspect, 2.5f, 5}, {960, 540, 5}},
      {"turned camera, centre", right, {7, 2, 0}, {640, 360, 7}},
      {"turned camera, its right is -z", right, {7, 2, -7 * aspect}, {1280, 360, 7}},
      {"behind the camera", ahead, {0, 0, -3}, {640, 360, -3}},
      {"orthographic keeps size with depth", ortho, {1 + 5 * aspect, 6, 20}, {1280, 720, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.camera->WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(CameraTest, ScreenPointsAndRaysInvertWorldToScreen) {
  Camera* perspective = MakeCamera("Perspective", {3, 8, -12}, {35, 20, 0});
  Camera* ortho = MakeCamera("Ortho", {0, 10, 0}, {90, 0, 0});
  ortho->SetOrthographic(true);
  const Vec2 points[] = {{0, 0}, {640, 360}, {1280, 720}, {100, 650}, {1111, 17}};
  // Both projections run through the same checks, since a perspective ray fans out from the camera
  // while an orthographic one runs parallel to its forward axis.
  for (Camera* camera : {perspective, ortho}) {
    for (const Vec2& p : points) {
      SCOPED_TRACE(camera->gameObject().Name() + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      // The z passed in is the wanted depth, so the round trip has to return 15 as well as the
      // pixel.
      ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint({p.x, p.y, 15})), {p.x, p.y, 15});
      const Ray ray = camera->ScreenPointToRay(p);
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
      // Rays start on the near plane, not at the camera's position.
      EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->NearClipPlane(), 1e-3f);
      // Wherever it is along the ray, a point must fall on the pixel the ray was made from. The
      // looser tolerance allows for the rounding of the longer chain of steps.
      const Vec3 far = camera->WorldToScreenPoint(ray.GetPoint(40));
      EXPECT_NEAR(far.x, p.x, 0.01f);
      EXPECT_NEAR(far.y, p.y, 0.01f);
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreen) {
  Camera* perspective = MakeCamera("Perspective", {3, 8, -12}, {35, 20, 0});
  Camera* ortho = MakeCamera("Ortho", {0, 10, 0}, {90, 0, 0});
  ortho->SetOrthographic(true);
  for (Camera* camera : {perspective, ortho}) {
    for (const Vec3& world : {Vec3(0, 0, 0), Vec3(4, -1, 9), Vec3(-6, 2, 3)}) {
      // The order matters: view first, then projection. Dividing by w gives coordinates from -1 to
      // 1, which map to pixels as (n + 1) / 2 times the screen size, so -1 becomes 0 and 0 becomes
      // 640 across.
      const Vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * Vec4(world, 1);
      const Vec3 ndc = Vec3(clip) / clip.w;
      const Vec3 screen = camera->WorldToScreenPoint(world);
      EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, screen.x, 0.01f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f * 720, screen.y, 0.01f);
    }
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera* camera = MakeCamera("Camera");
  camera->SetFieldOfView(90);
  // The camera is not told of the new size, so its aspect has to come from the screen. With a
  // square screen and a 90 degree view, half the width at depth 10 is 10, which puts (10, 10, 10)
  // in the top right corner.
  engine().SetScreenSize(800, 800);
  EXPECT_FLOAT_EQ(camera->Aspect(), 1);
  ExpectNear(camera->WorldToScreenPoint({10, 10, 10}), {800, 800, 10});
}

TEST_F(CameraTest, MainCameraIsTheFirstMarkedMainElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::Main(), first);
  second->SetMain(true);
  EXPECT_EQ(Camera::Main(), second);
  // Being marked main does not help a disabled camera; the choice falls back to the first enabled
  // one.
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  // Now neither qualifies: one component is disabled and the other's object is inactive. The
  // result is null, so callers must be ready for that.
  first->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  second->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), second);
}

}  // namespace
