#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace platform::gl {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

/// Triangles of a built-in mesh. Every triangle's (b - a) x (c - a) points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

/// The built-in meshes in the sizes MeshRenderer documents; empty for PrimitiveMesh::None.
MeshData BuildPrimitive(PrimitiveMesh mesh);

}  // namespace platform::gl
