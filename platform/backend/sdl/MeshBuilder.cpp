#include "platform/backend/sdl/MeshBuilder.h"

#include <cmath>

namespace platform::sdl {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole on a sphere

/// One flat face: the corners a, b, c, d go round its edge in either direction.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  const auto i = static_cast<uint32_t>(m.vertices.size());
  for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, normal});
  if (glm::dot(glm::cross(b - a, c - a), normal) >= 0)
    m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  else
    m.indices.insert(m.indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
}

void Cube(MeshData& m) {
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0);
      n[axis] = sign;
      Vec3 u(0), v(0);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vec3 c = n * 0.5f;
      Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

/// Appends a strip of rings: `profile(i)` gives radius and height of ring i, `normal(i, angle)` the
/// normal; consecutive rings are joined. Rings go from bottom to top.
template <class Profile, class Normal>
void Lathe(MeshData& m, int rings, Profile profile, Normal normal) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= rings; ++i) {
    const auto [radius, y] = profile(i);
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2 * math::kPi * static_cast<float>(s) / kSegments;
      m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, normal(i, a)});
    }
  }
  const uint32_t row = kSegments + 1;
  for (int i = 0; i < rings; ++i)
    for (uint32_t s = 0; s < kSegments; ++s) {
      const uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
      // Angles run from +x towards +z, so going up a ring and along the angle faces out as (c, b).
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

/// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshData& m, float y, float radius, float facing) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  const Vec3 n{0, facing, 0};
  m.vertices.push_back({{0, y, 0}, n});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2 * math::kPi * static_cast<float>(s) / kSegments;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    const uint32_t a = centre + 1 + s, b = a + 1;
    if (facing > 0)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

Vec3 Radial(float a) { return {std::cos(a), 0, std::sin(a)}; }

/// Points on a sphere of `radius` around (0, centreY, 0), from latitude `from` to `to` (radians,
/// -pi/2 at the bottom).
void SphereBand(MeshData& m, float radius, float centreY, float from, float to, int rings) {
  auto latitude = [=](int i) { return from + (to - from) * static_cast<float>(i) / static_cast<float>(rings); };
  Lathe(
      m, rings,
      [&](int i) {
        const float lat = latitude(i);
        return std::pair{radius * std::cos(lat), centreY + radius * std::sin(lat)};
      },
      [&](int i, float a) {
        const float lat = latitude(i);
        return Vec3{std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
      });
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
  MeshData m;
  const float h = math::kPi / 2;
  switch (mesh) {
    case PrimitiveMesh::None: break;
    case PrimitiveMesh::Cube: Cube(m); break;
    case PrimitiveMesh::Sphere: SphereBand(m, 0.5f, 0, -h, h, kRings); break;
    case PrimitiveMesh::Cylinder:
      Lathe(m, 1, [](int i) { return std::pair{0.5f, i == 0 ? -1.0f : 1.0f}; }, [](int, float a) { return Radial(a); });
      Cap(m, 1, 0.5f, 1);
      Cap(m, -1, 0.5f, -1);
      break;
    case PrimitiveMesh::Capsule:
      SphereBand(m, 0.5f, -0.5f, -h, 0, kRings / 2);
      Lathe(m, 1, [](int i) { return std::pair{0.5f, i == 0 ? -0.5f : 0.5f}; }, [](int, float a) { return Radial(a); });
      SphereBand(m, 0.5f, 0.5f, 0, h, kRings / 2);
      break;
    case PrimitiveMesh::Plane:
      Quad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
      break;
    case PrimitiveMesh::Quad:
      Quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
      break;
  }
  return m;
}

}  // namespace platform::sdl
