#include "platform/backend/gl/MeshBuilder.h"

#include <cmath>

namespace platform::gl {

namespace {

// Few enough for a software rasteriser, which shades every vertex of every instance on one core.
constexpr int kSegments = 16;      // around the y axis
constexpr int kRings = 10;         // pole to pole on a sphere
constexpr int kTubeSegments = 8;   // around a torus's tube
constexpr int kRoundSteps = 1;     // per 45 degrees of a rounded edge
constexpr float kRoundRadius = 0.1f;

/// Adds the triangle (a, b, c) turned so that it faces along `out`.
void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const Vec3& out) {
  const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), out) >= 0)
    m.indices.insert(m.indices.end(), {a, b, c});
  else
    m.indices.insert(m.indices.end(), {a, c, b});
}

/// One flat face: the corners a, b, c, d go round its edge in either direction; uv runs (0,0) at a to
/// (1,1) at c.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  const auto i = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, {0, 0}});
  m.vertices.push_back({b, normal, {1, 0}});
  m.vertices.push_back({c, normal, {1, 1}});
  m.vertices.push_back({d, normal, {0, 1}});
  Triangle(m, i, i + 1, i + 2, normal);
  Triangle(m, i, i + 2, i + 3, normal);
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
      const Vec2 uv{static_cast<float>(s) / kSegments, static_cast<float>(i) / static_cast<float>(rings)};
      m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, normal(i, a), uv});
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

/// A flat disc at height y facing up (+1) or down (-1), its picture upright seen from above.
void Cap(MeshData& m, float y, float radius, float facing) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  const Vec3 n{0, facing, 0};
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2 * math::kPi * static_cast<float>(s) / kSegments;
    const float x = std::cos(a), z = std::sin(a);
    m.vertices.push_back({{radius * x, y, radius * z}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z}});
  }
  for (uint32_t s = 0; s < kSegments; ++s) Triangle(m, centre, centre + 1 + s, centre + 2 + s, n);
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
        // Exactly 0 at a pole, so the triangles that meet there have no area at all.
        const float across = std::abs(std::abs(lat) - math::kPi / 2) < 1e-5f ? 0.0f : std::cos(lat);
        return std::pair{radius * across, centreY + radius * std::sin(lat)};
      },
      [&](int i, float a) {
        const float lat = latitude(i);
        return Vec3{std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
      });
}

void Cone(MeshData& m) {
  // Base radius 0.5 over a height of 2: the side leans by atan(0.25), so its normal is (2 cos, 0.5, 2 sin).
  Lathe(
      m, 1, [](int i) { return std::pair{i == 0 ? 0.5f : 0.0f, i == 0 ? -1.0f : 1.0f}; },
      [](int, float a) { return glm::normalize(Vec3(2 * std::cos(a), 0.5f, 2 * std::sin(a))); });
  Cap(m, -1, 0.5f, -1);
}

/// A cube whose faces are pushed out from an inner cube by the rounding radius: each face is a grid
/// whose lines near the edges are spaced so that the rounded part turns in equal angles.
void RoundedCube(MeshData& m) {
  constexpr float r = kRoundRadius, inner = 0.5f - r;
  std::vector<float> lines;  // one axis's grid coordinates on a face, from -0.5 to 0.5
  for (int k = kRoundSteps; k >= 0; --k) lines.push_back(-(inner + r * std::tan(math::kPi / 4 * k / kRoundSteps)));
  for (int k = 0; k <= kRoundSteps; ++k) lines.push_back(inner + r * std::tan(math::kPi / 4 * k / kRoundSteps));
  const auto n = static_cast<uint32_t>(lines.size());
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto base = static_cast<uint32_t>(m.vertices.size());
      for (uint32_t j = 0; j < n; ++j)
        for (uint32_t i = 0; i < n; ++i) {
          Vec3 g(0);
          g[axis] = 0.5f * sign;
          g[ua] = lines[i];
          g[va] = lines[j];
          const Vec3 c = glm::clamp(g, Vec3(-inner), Vec3(inner));
          const Vec3 normal = glm::normalize(g - c);
          m.vertices.push_back({c + normal * r, normal, {lines[i] + 0.5f, lines[j] + 0.5f}});
        }
      Vec3 out(0);
      out[axis] = sign;
      for (uint32_t j = 0; j + 1 < n; ++j)
        for (uint32_t i = 0; i + 1 < n; ++i) {
          const uint32_t a = base + j * n + i, b = a + 1, c = a + n + 1, d = a + n;
          Triangle(m, a, b, c, out);
          Triangle(m, a, c, d, out);
        }
    }
}

void Torus(MeshData& m) {
  constexpr float tube = 0.1f, centre = 0.5f - tube;
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const float u = 2 * math::kPi * static_cast<float>(s) / kSegments;
    for (int t = 0; t <= kTubeSegments; ++t) {
      const float v = 2 * math::kPi * static_cast<float>(t) / kTubeSegments;
      const Vec3 normal{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
      const Vec3 axis = centre * Radial(u);
      m.vertices.push_back({axis + tube * normal, normal,
                            {static_cast<float>(s) / kSegments, static_cast<float>(t) / kTubeSegments}});
    }
  }
  const uint32_t row = kTubeSegments + 1;
  for (uint32_t s = 0; s < kSegments; ++s)
    for (uint32_t t = 0; t < kTubeSegments; ++t) {
      const uint32_t a = base + s * row + t, b = a + 1, c = a + row, d = c + 1;
      const Vec3 out = m.vertices[a].normal + m.vertices[d].normal;
      Triangle(m, a, b, d, out);
      Triangle(m, a, d, c, out);
    }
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
    case PrimitiveMesh::Cone: Cone(m); break;
    case PrimitiveMesh::RoundedCube: RoundedCube(m); break;
    case PrimitiveMesh::Torus: Torus(m); break;
    case PrimitiveMesh::Disc: Cap(m, 0, 0.5f, 1); break;
    case PrimitiveMesh::Dome:
      SphereBand(m, 0.5f, 0, 0, h, kRings / 2);
      Cap(m, 0, 0.5f, -1);
      break;
  }
  return m;
}

}  // namespace platform::gl
