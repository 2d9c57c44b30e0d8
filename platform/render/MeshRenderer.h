#pragma once

#include <memory>

#include "platform/core/Bounds.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

/// The built-in meshes, centred on the object's origin, in world units: a unit cube; a sphere of
/// diameter 1; a cylinder and a capsule of diameter 1 and height 2 along y; a 10 x 10 plane in xz
/// facing +y; a 1 x 1 quad in xy facing -z (towards a camera that looks along +z); a cone of base
/// diameter 1 and height 2 along y, apex up; a unit cube with edges rounded by 0.1; a torus in xz of
/// outer diameter 1 and tube diameter 0.2; a disc of diameter 1 in xz facing +y; a dome (the upper
/// half of the sphere, closed below) of diameter 1 from y = 0 to 0.5.
/// Texture coordinates run 0 to 1 over a flat mesh with the picture upright: on the quad as seen
/// from -z, on the plane and the disc as seen from above with its top towards +z.
/// New meshes go at the end: data stores the names, code may store the values.
enum class PrimitiveMesh { None, Cube, Sphere, Cylinder, Capsule, Plane, Quad, Cone, RoundedCube, Torus, Disc, Dome };

/// Draws a mesh with a material. The material named in the data is shared with every renderer that
/// names it; Material() gives this renderer a copy of its own, made on first use, so per-object
/// changes (colour, "_DissolveOffest", ...) never reach the shared asset.
class MeshRenderer final : public Component {
 public:
  ~MeshRenderer() override;

  PrimitiveMesh Mesh() const { return mesh_; }
  void SetMesh(PrimitiveMesh mesh) { mesh_ = mesh; }

  /// The assigned material (may be null). Not changed by edits to the instance.
  platform::Material* SharedMaterial() const { return material_.Get(); }
  /// Swaps the material. Any instance this renderer made is dropped: the next Material() copies `material`.
  void SetSharedMaterial(platform::Material* material);
  /// This renderer's own instance, copied from the shared material on first call (a default material
  /// when none is assigned). Lives as long as the renderer or until the material is swapped.
  platform::Material* Material();
  bool HasMaterialInstance() const { return instance_ != nullptr; }
  /// What is drawn: the instance if one was made, else the shared material (may be null).
  const platform::Material* RenderedMaterial() const {
    return instance_ ? instance_.get() : material_.Get();
  }

  /// The mesh's box in the object's own space (empty for no mesh).
  static Bounds LocalBounds(PrimitiveMesh mesh);
  /// The axis-aligned world box around this renderer's mesh as placed by its transform.
  Bounds WorldBounds() const;

  template <class V>
  void Fields(V& v) {
    v("mesh", mesh_);
    v("material", material_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The instance goes back to the render system for the next renderer that makes one.
  void DropInstance();

  PrimitiveMesh mesh_ = PrimitiveMesh::Cube;
  Ref<platform::Material> material_;
  std::unique_ptr<platform::Material> instance_;
};

}  // namespace platform

PLATFORM_ENUM(platform::PrimitiveMesh, "None", "Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "Cone",
              "RoundedCube", "Torus", "Disc", "Dome");
