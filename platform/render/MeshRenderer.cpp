/*
 * Gives a renderer its own material on demand and works out the boxes around its mesh. Instances
 * come from the render system and go back to it while there is one; otherwise they are made and
 * freed here. Enabling and disabling add the renderer to the render system's list and take it out.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

MeshRenderer::~MeshRenderer() { DropInstance(); }

void MeshRenderer::DropInstance() {
  if (!instance_) return;
  // The destructor comes through here too, possibly with no engine or render system left; the
  // instance is then simply freed.
  RenderSystem* rendering = Engine::Exists() ? Engine::Current().Standard().render : nullptr;
  if (rendering)
    rendering->GiveBack(std::move(instance_));
  else
    instance_.reset();
}

void MeshRenderer::SetSharedMaterial(platform::Material* material) {
  material_ = material;
  // Assigning the same material again also drops the instance, along with any edits made to it.
  DropInstance();
}

platform::Material* MeshRenderer::Material() {
  if (!instance_) {
    if (RenderSystem* rendering = Engine::Exists() ? Engine::Current().Standard().render : nullptr)
      instance_ = rendering->NewMaterialInstance(material_.Get());
    else
      (instance_ = std::make_unique<platform::Material>())->BecomeInstanceOf(material_.Get());
  }
  return instance_.get();
}

Bounds MeshRenderer::LocalBounds(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::None: return {};
    case PrimitiveMesh::Cube:
    case PrimitiveMesh::Sphere:
    case PrimitiveMesh::RoundedCube: return {Vec3(0), Vec3(1)};
    case PrimitiveMesh::Cylinder:
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cone: return {Vec3(0), {1, 2, 1}};
    case PrimitiveMesh::Plane: return {Vec3(0), {10, 0, 10}};
    case PrimitiveMesh::Quad: return {Vec3(0), {1, 1, 0}};
    case PrimitiveMesh::Torus: return {Vec3(0), {1, 0.2f, 1}};
    case PrimitiveMesh::Disc: return {Vec3(0), {1, 0, 1}};
    case PrimitiveMesh::Dome: return {{0, 0.25f, 0}, {1, 0.5f, 1}};
  }
  return {};
}

Bounds MeshRenderer::WorldBounds() const {
  const Bounds local = LocalBounds(mesh_);
  const Mat4& m = transform().LocalToWorld();
  // The box around the eight transformed corners, without transforming them: each world axis spans
  // the absolute columns of the matrix times the local half sizes.
  const Vec3 e = local.Extents();
  // A unit cube turned 45 degrees about y has half sizes of 0.5, so its x extent is 0.707 * 0.5 +
  // 0.707 * 0.5 = 0.707 and its box is 1.414 wide.
  const Vec3 extents = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
  return Bounds{Vec3(m * Vec4(local.center, 1)), 2.0f * extents};
}

void MeshRenderer::OnEnable() {
  engine().Rendering().Renderers().Add(this);
}

void MeshRenderer::OnDisable() {
  engine().Rendering().Renderers().Remove(this);
}

}  // namespace platform
