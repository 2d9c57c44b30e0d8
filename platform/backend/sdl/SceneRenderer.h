#pragma once

#include <array>
#include <vector>

#include <epoxy/gl.h>

#include "platform/backend/sdl/GlProgram.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
class Camera;
class ParticleSystem;
}  // namespace platform

namespace platform::sdl {

/// Unit vector towards the one directional light: from high up, behind a camera that looks along +z and
/// to its right, as the default light of a new scene in the common editors.
Vec3 SunDirection();

/// Draws the world of the rendering model through the main camera: every enabled mesh renderer with
/// its rendered material, lit by one directional light with a shadow map and ambient light, then
/// particles, then the transparent surfaces from back to front.
///
/// Materials: the colour (alpha blends when the material is transparent); a shader name containing
/// "Unlit" skips the lighting; the vector "_DissolveOffest" cuts the surface at the height of its y
/// component, measured from the object's origin along its up axis in world units, so raising it
/// fills the part from below.
class SceneRenderer {
 public:
  /// Needs a current OpenGL 3.3 context; throws when a shader does not build.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Clears to the camera's background (black without a camera) and draws the world; leaves depth
  /// testing on for world-space UI that follows. False when there is no main camera.
  bool Draw(const Camera* camera, int width, int height);

  static constexpr int kShadowMapSize = 1024;
  /// World units in front of the camera that receive shadows.
  static constexpr float kShadowDistance = 40;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Item {
    const Mat4* model;
    PrimitiveMesh mesh;
    Vec4 color;
    float dissolveHeight;  // +inf when the material does not dissolve
    float heightScale;     // world units per mesh unit along the object's up axis
    bool unlit;
    float depth;           // along the camera's forward axis, for sorting transparent items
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

  void Collect(const Camera& camera);
  Mat4 FitShadow(const Camera& camera) const;
  void DrawShadowMap(const Mat4& lightViewProj);
  void DrawItems(const std::vector<Item>& items, const Mat4& viewProj, const Mat4& shadowMatrix);
  void DrawParticles(const Camera& camera, const Mat4& viewProj);
  void AddParticles(const ParticleSystem& system, const Vec3& right, const Vec3& up);
  float EmissionEndOf(const ParticleSystem& system);

  /// The lit shader, and the shadow depth shader, in two builds: one that cuts dissolving surfaces
  /// and one that never discards a fragment, which keeps the rasteriser's early depth test.
  struct LitShader {
    GlProgram program;
    GLint model = -1, viewProj = -1, normal = -1, shadowMatrix = -1, color = -1, lightDir = -1, lightColor = -1,
          ambient = -1, shadowMap = -1, dissolve = -1, heightScale = -1, unlit = -1;
  };
  struct DepthShader {
    GlProgram program;
    GLint model = -1, viewProj = -1, dissolve = -1, heightScale = -1;
  };
  static LitShader MakeLit(bool dissolve);
  static DepthShader MakeDepth(bool dissolve);

  std::array<GpuMesh, 7> meshes_{};
  std::array<LitShader, 2> lit_;
  std::array<DepthShader, 2> depth_;
  GlProgram particle_;
  GLint particleViewProj_ = -1;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  std::size_t particleCapacity_ = 0;

  Vec3 lightDirection_;  // towards the light
  std::vector<Item> opaque_, transparent_;
  std::vector<ParticleVertex> particleVertices_;
  std::vector<EmissionEnd> emissionEnds_;
};

}  // namespace platform::sdl
