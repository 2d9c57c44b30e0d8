/*
 * Moves a point towards a goal 10 units away for two simulated seconds, checking each frame that
 * it never passes the goal.
 */
#include <gtest/gtest.h>

#include "helicopter_factory/Camera/CameraFollow.h"

using platform::Vec3;

TEST(CameraFollowTest, SmoothDampSettlesInAboutASecondWithoutOvershoot) {
  Vec3 position{0};
  Vec3 velocity{0};
  const Vec3 goal{10, 0, 0};
  // Starts huge so the check fails unless frame 60 sets it.
  float closest = 1e9f;
  for (int frame = 1; frame <= 120; ++frame) {
    position = CameraFollow::SmoothDamp(position, goal, velocity, 0.3f, 1.0f / 60);
    EXPECT_LE(position.x, goal.x + 1e-5f) << "passed the goal at frame " << frame;
    if (frame == 60) closest = glm::length(goal - position);
  }
  EXPECT_LT(closest, 0.1f);
  EXPECT_NEAR(position.x, 10.0f, 1e-3f);
}
