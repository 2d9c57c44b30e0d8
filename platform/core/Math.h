#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

/// Conventions: y is up, +z is forward, +x is right. Euler angles are degrees, applied as
/// roll about z, then pitch about x, then yaw about y (rotation = yaw * pitch * roll).
namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

/// Rotation from Euler angles in degrees.
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);
/// Rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward` and `up`.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Angle between two rotations in degrees, in [0, 180].
float Angle(const Quat& a, const Quat& b);
/// Value moved towards target by at most maxDelta.
float MoveTowards(float value, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& value, const Vec3& target, float maxDelta);
float Lerp(float a, float b, float t);
float Clamp01(float v);
/// Equal within a small relative tolerance, as the engine compares floats.
bool Approximately(float a, float b);

}  // namespace math
}  // namespace platform
