/*
 * Checks the primitive meshes of the SDL backend for size, unit normals and outward-facing
 * triangles. Each mesh is expected to be centred on the origin, so one half extent describes both
 * corners of its box, and the centroid of a solid's triangle serves as its outward direction.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/backend/sdl/MeshBuilder.h"

using namespace platform;
using platform::sdl::BuildPrimitive;

namespace {

TEST(PrimitiveMeshTest, EveryMeshHasItsDocumentedSizeAndItsTrianglesFaceOut) {
  const struct {
    PrimitiveMesh mesh;
    Vec3 halfExtent;
    std::optional<Vec3> facing;  // flat meshes; the solid ones face away from their centre
  } cases[] = {
      {PrimitiveMesh::Cube, {0.5f, 0.5f, 0.5f}, {}},       {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, {}},
      {PrimitiveMesh::Cylinder, {0.5f, 1, 0.5f}, {}},      {PrimitiveMesh::Capsule, {0.5f, 1, 0.5f}, {}},
      {PrimitiveMesh::Plane, {5, 0, 5}, Vec3(0, 1, 0)},    {PrimitiveMesh::Quad, {0.5f, 0.5f, 0}, Vec3(0, 0, -1)},
  };
  for (const auto& c : cases) {
    const auto m = BuildPrimitive(c.mesh);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
    }
    EXPECT_LT(glm::length(hi - c.halfExtent), 1e-4f) << static_cast<int>(c.mesh);
    // The low corner should be the negated half extent, so the sum is zero: -0.5 + 0.5.
    EXPECT_LT(glm::length(lo + c.halfExtent), 1e-4f) << static_cast<int>(c.mesh);
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 d = m.vertices[m.indices[i + 2]].position;
      const Vec3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-9f) continue;  // a sliver at a pole
      // A flat mesh lies in a plane through the origin, where the centroid has no part along the
      // normal and could not tell front from back.
      const Vec3 out = c.facing ? *c.facing : (a + b + d) / 3.0f;
      inward += glm::dot(n, out) <= 0;
      inward += glm::dot(n, m.vertices[m.indices[i]].normal) <= 0;
    }
    EXPECT_EQ(inward, 0) << static_cast<int>(c.mesh);
  }
  EXPECT_TRUE(BuildPrimitive(PrimitiveMesh::None).indices.empty());
}

}  // namespace
