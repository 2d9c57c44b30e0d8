#pragma once

#include <array>
#include <compare>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend/gl/Gl.h"

#include "platform/backend/gl/GlProgram.h"
#include "platform/core/Bounds.h"
#include "platform/core/Object.h"
#include "platform/data/EnumInfo.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
class Camera;
class Light;
class ParticleSystem;
}  // namespace platform

namespace platform::gl {

class TextureLibrary;

/// Unit vector towards the sun of a scene without a Light: from high up, behind a camera that looks
/// along +z and to its right, as the default light of a new scene in the common editors.
Vec3 SunDirection();
/// Unit vector towards the light the renderer uses: the main light's, else SunDirection().
Vec3 TowardsLight();

/// Draws the world of the rendering model through the main camera: every enabled mesh renderer with
/// its rendered material, lit by the main light (Light) with a soft-edged shadow map and the sky's
/// and ground's ambient light, then the sky where nothing was drawn, then particles, then the
/// transparent surfaces from back to front.
///
/// Materials: the colour (alpha blends when the material is transparent) times the texture's picture;
/// a shader name containing "Unlit" skips the lighting; the vector "_DissolveOffest" cuts the surface
/// at the height of its y component, measured from the object's origin along its up axis in world
/// units, so raising it fills the part from below.
///
/// Renderers that share a mesh, a texture and a way of being cut and culled are drawn as one
/// instanced batch, so a pile of items costs one draw call.
class SceneRenderer {
 public:
  /// Needs a current OpenGL 3.3 context; throws when a shader does not build. Textures come from
  /// `textures`, which must outlive the renderer.
  explicit SceneRenderer(TextureLibrary& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Clears to the camera's background (black without a camera) and draws the world; leaves depth
  /// testing on for world-space UI that follows. False when there is no main camera.
  bool Draw(const Camera* camera, int width, int height);

  /// Draw calls of the last frame's colour pass (instanced batches, the sky and particles).

  static constexpr int kShadowMapSize = 512;
  /// World units in front of the camera that receive shadows.
  static constexpr float kShadowDistance = 40;
  /// How far above the lowest surface a renderer's top may be and it still counts as lying on the floor.
  static constexpr float kFloorThickness = 0.025f;

 private:
  static constexpr std::size_t kMeshCount = EnumInfo<PrimitiveMesh>::kNames.size();

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  /// One renderer as the shaders read it, per instance.
  struct Instance {
    Mat4 model;
    glm::mat3 normal;
    Vec4 color;
    Vec4 params;  // x: dissolve height (+inf: none), y: world units per mesh unit along up
    Vec2 tiling;
  };
  /// How a renderer is drawn, besides its instance data: renderers with equal keys share a batch.
  struct Key {
    PrimitiveMesh mesh;
    GLuint texture;
    bool cut;
    bool unlit;
    int culling;  // 0: back faces (clockwise front), 1: back faces of a mirrored object, 2: none
    bool floor = false;  // lies on the floor facing up: lit as a level surface
    auto operator<=>(const Key&) const = default;
  };
  struct Item {
    Key key;
    float depth;  // along the camera's forward axis
    uint32_t instance;
    float top = 0;  // of its box, in world units
  };
  /// A renderer of this frame before culling.
  struct Candidate {
    Item item;
    Bounds bounds;
    bool transparent;
  };
  /// The six planes of a view's volume (inside where every plane is at or above 0).
  struct Frustum {
    std::array<Vec4, 6> planes;
    explicit Frustum(const Mat4& viewProj);
    bool Touches(const Bounds& box) const;
  };
  struct Batch {
    Key key;
    uint32_t first, count;  // instances, in instances_ order after sorting
  };
  struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
  };
  /// When emission of a system ended, for systems stopped before their duration.
  struct EmissionEnd {
    ObjectId system;
    float time;
    bool seen;
  };
  /// What lights the frame: the main light or the defaults.
  struct Lighting {
    Vec3 towards, radiance, ambientSky, ambientGround;
    bool shadows, softShadows;
  };

  void Collect(const Camera& camera);
  /// Sorts this frame's candidates into what the camera sees and what casts shadows into the map.
  void Cull(const Mat4& viewProj, const Mat4& lightViewProj);
  void MakeBatches(std::vector<Item>& items, std::vector<Batch>& batches, bool nearFirst, bool highFirst = false);
  void Upload();
  Mat4 FitShadow(const Camera& camera) const;
  void DrawShadowMap(const Mat4& lightViewProj);
  /// Soft edges: the shadow map read with the linear filter (four comparisons blended), else the nearest.
  void SetShadowFilter(bool linear);
  void BindInstances(const GpuMesh& mesh, uint32_t first) const;
  void DrawBatches(const std::vector<Batch>& batches, const Camera& camera, const Mat4& viewProj, const Mat4& shadowMatrix,
                   bool blended);
  void DrawSky(const Camera& camera, const Mat4& viewProj);
  void DrawParticles(const Camera& camera, const Mat4& viewProj);
  void AddParticles(const ParticleSystem& system, const Vec3& right, const Vec3& up);
  float EmissionEndOf(const ParticleSystem& system);

  /// The lit shader in up to 16 builds (cutting dissolving surfaces or not, textured or not, lit or
  /// not, a level floor or any surface),
  /// and the shadow depth shader in two: builds that never discard keep the rasteriser's early depth
  /// test, and a software rasteriser runs every line of a shader for every pixel, so each build holds
  /// only what it needs.
  struct LitShader {
    GlProgram program;
    uint64_t pass = 0;  // the last pass that set its uniforms
    GLint viewProj = -1, shadowMatrix = -1, lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1,
          shadowMap = -1, texture = -1, blended = -1;
  };
  struct DepthShader {
    GlProgram program;
    GLint viewProj = -1;
  };
  static DepthShader MakeDepth(bool dissolve);
  LitShader& Lit(const Key& key);

  TextureLibrary& textures_;
  std::array<GpuMesh, kMeshCount> meshes_{};
  std::array<std::unique_ptr<LitShader>, 16> lit_;
  uint64_t pass_ = 0;
  std::array<DepthShader, 2> depth_;
  GlProgram particle_, sky_;
  GLint particleViewProj_ = -1, skyInverse_ = -1, skyHorizon_ = -1, skyZenith_ = -1;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  std::optional<bool> shadowFilterLinear_;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, skyVao_ = 0;
  std::size_t particleCapacity_ = 0;

  Lighting lighting_{};
  /// The lowest top of an opaque renderer: no surface below it receives a shadow.
  float floor_ = 0;
  std::vector<Instance> instances_, sortedInstances_;
  std::vector<Candidate> candidates_;
  std::vector<Item> opaque_, floors_, casters_, transparent_;
  std::vector<Batch> opaqueBatches_, floorBatches_, casterBatches_, transparentBatches_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<EmissionEnd> emissionEnds_;
};

}  // namespace platform::gl
