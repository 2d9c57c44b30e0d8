/*
 * Builds each primitive mesh and checks its geometry against tables of expected values. The first
 * test walks vertices for bounds, unit normals and texture coordinates within 0 to 1, then walks
 * triangles to see that winding and normals point outwards. The second checks that texture
 * coordinates on the flat meshes grow along the expected axes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/backend/gl/MeshBuilder.h"

using namespace platform;
using platform::gl::BuildPrimitive;

namespace {

/// Away from the centre of the mesh's box: right for the convex meshes.
std::function<Vec3(const Vec3&)> AwayFrom(Vec3 centre) {
  // The centre is captured by value because the returned function outlives this call.
  return [centre](const Vec3& p) { return p - centre; };
}
std::function<Vec3(const Vec3&)> Facing(Vec3 normal) {
  return [normal](const Vec3&) { return normal; };
}

TEST(PrimitiveMeshTest, EveryMeshHasItsDocumentedSizeAndItsTrianglesFaceOut) {
  const struct {
    PrimitiveMesh mesh;
    Vec3 lo, hi;
    // It is given a triangle's centroid. On the torus, (0.3, 0, 0) gives (-0.1, 0, 0), towards the
    // axis, which is outside the tube there.
    std::function<Vec3(const Vec3&)> out;  // where a surface point's outside is
  } cases[] = {
      {PrimitiveMesh::Cube, Vec3(-0.5f), Vec3(0.5f), AwayFrom(Vec3(0))},
      {PrimitiveMesh::Sphere, Vec3(-0.5f), Vec3(0.5f), AwayFrom(Vec3(0))},
      {PrimitiveMesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, AwayFrom(Vec3(0))},
      {PrimitiveMesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, AwayFrom(Vec3(0))},
      {PrimitiveMesh::Plane, {-5, 0, -5}, {5, 0, 5}, Facing({0, 1, 0})},
      {PrimitiveMesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, Facing({0, 0, -1})},
      {PrimitiveMesh::Cone, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, AwayFrom(Vec3(0))},
      {PrimitiveMesh::RoundedCube, Vec3(-0.5f), Vec3(0.5f), AwayFrom(Vec3(0))},
      // Outside a torus is away from the circle through its tube's centre.
      {PrimitiveMesh::Torus, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f},
       [](const Vec3& p) { return p - 0.4f * glm::normalize(Vec3(p.x, 0, p.z)); }},
      {PrimitiveMesh::Disc, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, Facing({0, 1, 0})},
      {PrimitiveMesh::Dome, {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, AwayFrom({0, 0.25f, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.mesh));
    const auto m = BuildPrimitive(c.mesh);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
      EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1);
    }
    EXPECT_LT(glm::length(hi - c.hi), 1e-4f);
    EXPECT_LT(glm::length(lo - c.lo), 1e-4f);
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
      // The index order sets the sign: (0,0,0), (0,0,1), (1,0,0) gives (0, 1, 0), and swapping the
      // last two turns it to (0, -1, 0).
      const Vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-9f) continue;  // a sliver at a pole
      inward += glm::dot(n, c.out((a + b + d) / 3.0f)) <= 0;
      // The stored normal must agree with the winding too, so one bad triangle can count twice.
      inward += glm::dot(n, m.vertices[m.indices[i]].normal) <= 0;
    }
    EXPECT_EQ(inward, 0);
  }
  EXPECT_TRUE(BuildPrimitive(PrimitiveMesh::None).indices.empty());
}

TEST(PrimitiveMeshTest, FlatMeshesShowTheirPictureUpright) {
  // Seen from their front the picture's left edge is u = 0 and its top v = 1.
  const struct {
    PrimitiveMesh mesh;
    Vec3 right, top;  // directions on the mesh of the picture's right and top
  } cases[] = {
      {PrimitiveMesh::Quad, {1, 0, 0}, {0, 1, 0}},
      {PrimitiveMesh::Plane, {1, 0, 0}, {0, 0, 1}},
      {PrimitiveMesh::Disc, {1, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.mesh));
    const auto m = BuildPrimitive(c.mesh);
    float size = 0;
    // Twice the furthest reach to the right is the full width, 10 for the plane. It must be known
    // before the next loop, where x = -5 then gives u = 0.5 - 5 / 10 = 0.
    for (const auto& v : m.vertices) size = std::max(size, glm::dot(v.position, c.right) * 2);
    for (const auto& v : m.vertices) {
      EXPECT_NEAR(v.uv.x, 0.5f + glm::dot(v.position, c.right) / size, 1e-4f);
      EXPECT_NEAR(v.uv.y, 0.5f + glm::dot(v.position, c.top) / size, 1e-4f);
    }
  }
}

}  // namespace
