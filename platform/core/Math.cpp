/*
 * Converts between Euler angles, directions and quaternions, and steps or compares values. Euler
 * and ToEuler share one rotation order and must change together; inputs that would divide by zero
 * or leave a function's domain are caught before the arithmetic.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform::math {

Quat Euler(const Vec3& d) {
  const Quat yaw = glm::angleAxis(d.y * kDegToRad, kUp);
  const Quat pitch = glm::angleAxis(d.x * kDegToRad, kRight);
  const Quat roll = glm::angleAxis(d.z * kDegToRad, kForward);
  return yaw * pitch * roll;
}

namespace {
float Wrap360(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  // Adding 360 to a tiny negative angle such as -0.00001 can round to 360 itself; snapping to 0
  // keeps the result below 360.
  if (w >= 360.0f - 1e-4f) w = 0;
  return w;
}
}  // namespace

Vec3 ToEuler(const Quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw, roll;
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis, so roll is set to 0 and
    // yaw takes the whole turn.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  Quat end = b;
  // q and -q are the same rotation, and a negative dot product means that -b is the nearer of the
  // two.
  if (glm::dot(a, b) < 0) end = -b;
  return glm::normalize(glm::slerp(a, end, t));
}

float Angle(const Quat& a, const Quat& b) {
  // Rounding can push the dot product just above 1, where acos gives NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

float MoveTowards(float value, float target, float maxDelta) {
  if (std::abs(target - value) <= maxDelta) return target;
  return value + (target > value ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& value, const Vec3& target, float maxDelta) {
  const Vec3 delta = target - value;
  const float dist = glm::length(delta);
  // The zero test matters for a negative maxDelta, where coincident points would otherwise divide
  // by zero.
  if (dist <= maxDelta || dist == 0) return target;
  return value + delta / dist * maxDelta;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool Approximately(float a, float b) {
  // The tolerance is 0.000008 up to magnitude 8 and grows from there, reaching 0.001 at 1000.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

}  // namespace platform::math
