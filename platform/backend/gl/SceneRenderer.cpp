// The 3D part of a frame. Its sections, in the order a frame uses them (Draw, at the end, runs them):
//   Shaders             the GLSL sources, one text for desktop GL 3.3 and WebGL 2, and their variants
//   Set-up              shader variants built on first use, the meshes' buffers, the shadow map
//   Collect and cull    the renderers in the camera's view or casting into it, as instances
//   Batches             instances grouped by mesh and material, opaque ones near to far, one upload
//   Shadow map          the sun's view fitted to what the camera sees, drawn depth only
//   Surfaces            opaque batches, then the floors, both lit and shadowed; the sky behind them
//   Particles           billboards built on the processor each frame
//   Frame               the passes in order, the transparent batches last without depth writes

#include "platform/backend/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/MeshBuilder.h"
#include "platform/backend/gl/TextureLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform::gl {

// ---- Shaders ----

namespace {

constexpr const char* kDissolveProperty = "_DissolveOffest";
constexpr float kNoCut = 1e30f;
constexpr std::size_t kMaxParticlesPerSystem = 512;

// Attribute locations: the mesh's vertices, then the instance's data (a mat4 takes four).
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kNormalMatrix = 7, kColor = 10, kParams = 11, kTiling = 12;

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;
layout(location = 12) in vec2 iTiling;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vShadow;  // the light's projection is orthographic: no divide
out vec2 vUv;
flat out vec4 vColor;
flat out float vCut;  // dissolve height
out float vHeight;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vShadow = (uShadowMatrix * world).xyz;
  vUv = aUv * iTiling;
  vColor = iColor;
  vCut = iParams.x;
  vHeight = aPosition.y * iParams.y;
  gl_Position = uViewProj * world;
}
)";

// Without DISSOLVE the shader never discards, which keeps the rasteriser's early depth test.
const char* const kLitFragment = R"(
in vec3 vNormal;
in vec3 vShadow;
in vec2 vUv;
flat in vec4 vColor;
flat in float vCut;
in float vHeight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
uniform float uBlended;
out vec4 fragColor;
float Lit(float facing) {
  vec3 p = vShadow;
  if (p.z >= 1.0) return 1.0;
  float z = p.z - mix(0.0015, 0.0004, facing);
  // One lookup: with soft shadows the sampler's linear filter blends four comparisons (an edge a texel
  // wide), else it takes the nearest one.
  return texture(uShadowMap, vec3(p.xy, z));
}
void main() {
#ifdef DISSOLVE
  if (vHeight > vCut) discard;
#endif
  // Lighting multiplies, so it works on the sprite's premultiplied colour as it is.
  vec3 color = vColor.rgb;
  float alpha = vColor.a;
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  color *= t.rgb;
  alpha *= t.a;
#endif
#if defined(FLOOR) && !defined(UNLIT)
  // A level surface facing up: most of the picture, so it takes nothing it does not need.
  float facing = max(uLightDir.y, 0.0);
  color *= uAmbientSky + uLightColor * (facing * Lit(facing));
#elif !defined(UNLIT)
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float facing = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  color *= ambient + uLightColor * (facing * Lit(facing));
#endif
#ifdef DISSOLVE
  // A bright seam where a dissolving part is cut, so the filling line reads.
  float seam = 1.0 - smoothstep(0.0, 0.04, vCut - vHeight);
  color = mix(color, vec3(1.0, 0.95, 0.8) * alpha / max(vColor.a, 1e-4), seam * 0.8);
#endif
  // Blended output is premultiplied by alpha (a texture's part of it is in the colour already).
  fragColor = uBlended > 0.5 ? vec4(color * vColor.a, alpha) : vec4(color, 1.0);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
flat out float vCut;
out float vHeight;
void main() {
  vCut = iParams.x;
  vHeight = aPosition.y * iParams.y;
  gl_Position = uViewProj * iModel * vec4(aPosition, 1.0);
}
)";

const char* const kDepthFragment = R"(
flat in float vCut;
in float vHeight;
void main() {
#ifdef DISSOLVE
  if (vHeight > vCut) discard;
#endif
}
)";

// One triangle over the whole screen at the far plane: it shows only where nothing was drawn.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0), farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  float up = normalize(vDirection).y;
  // Most of the change sits low over the horizon, as in a clear sky.
  float t = sqrt(clamp(up, 0.0, 1.0));
  fragColor = vec4(mix(uHorizon, uZenith, t), 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb * a, a);
}
)";

/// A well-mixed 32-bit hash, for particles that must look random yet be the same every frame.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

std::string Source(bool dissolve, bool textured, bool unlit, bool floor, const char* body) {
  return std::string(dissolve ? "#define DISSOLVE\n" : "") + (textured ? "#define TEXTURED\n" : "") +
         (unlit ? "#define UNLIT\n" : "") + (floor ? "#define FLOOR\n" : "") + body;
}


}  // namespace

Vec3 SunDirection() { return -(math::Euler({50, -30, 0}) * math::kForward); }

Vec3 TowardsLight() {
  const RenderSystem* render = Engine::Exists() ? Engine::Current().Standard().render : nullptr;
  const Light* light = render ? render->MainLight() : nullptr;
  return light ? light->TowardsLight() : SunDirection();
}

// ---- Set-up ----

SceneRenderer::LitShader& SceneRenderer::Lit(const Key& key) {
  const int variant = (key.cut ? 1 : 0) + (key.texture ? 2 : 0) + (key.unlit ? 4 : 0) + (key.floor ? 8 : 0);
  if (!lit_[variant]) {
    // Built on first use: most scenes need only a few of the builds.
    auto s = std::make_unique<LitShader>();
    const std::string name = std::string("lit") + (key.cut ? ", dissolving" : "") + (key.texture ? ", textured" : "") +
                             (key.unlit ? ", unlit" : "") + (key.floor ? ", floor" : "");
    s->program = GlProgram(name.c_str(), Source(key.cut, key.texture, key.unlit, key.floor, kLitVertex).c_str(),
                           Source(key.cut, key.texture, key.unlit, key.floor, kLitFragment).c_str());
    const GlProgram& p = s->program;
    s->viewProj = p.Uniform("uViewProj");
    s->shadowMatrix = p.Uniform("uShadowMatrix");
    s->lightDir = p.Uniform("uLightDir");
    s->lightColor = p.Uniform("uLightColor");
    s->ambientSky = p.Uniform("uAmbientSky");
    s->ambientGround = p.Uniform("uAmbientGround");
    s->shadowMap = p.Uniform("uShadowMap");
    s->texture = p.Uniform("uTexture");
    s->blended = p.Uniform("uBlended");
    lit_[variant] = std::move(s);
  }
  return *lit_[variant];
}

SceneRenderer::DepthShader SceneRenderer::MakeDepth(bool dissolve) {
  DepthShader s;
  s.program = GlProgram(dissolve ? "shadow depth, dissolving" : "shadow depth", Source(dissolve, false, false, false, kDepthVertex).c_str(),
                        Source(dissolve, false, false, false, kDepthFragment).c_str());
  s.viewProj = s.program.Uniform("uViewProj");
  return s;
}

SceneRenderer::SceneRenderer(TextureLibrary& textures)
    : textures_(textures),
      depth_{MakeDepth(false), MakeDepth(true)},
      particle_("particle", kParticleVertex, kParticleFragment),
      sky_("sky", kSkyVertex, kSkyFragment) {
  particleViewProj_ = particle_.Uniform("uViewProj");
  skyInverse_ = sky_.Uniform("uInverseViewProj");
  skyHorizon_ = sky_.Uniform("uHorizon");
  skyZenith_ = sky_.Uniform("uZenith");

  glGenBuffers(1, &instanceVbo_);
  for (std::size_t m = 1; m < meshes_.size(); ++m) {
    const MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(m));
    GpuMesh& g = meshes_[m];
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // Instance attributes advance once per instance; BindInstances points them at a batch.
    for (GLuint a = kModel; a <= kTiling; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    g.count = static_cast<GLsizei>(data.indices.size());
  }

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  SetShadowFilter(true);
  // Outside the map nothing is in shadow: lookups there take the edge's texels, which casters never
  // reach (DrawShadowMap keeps them at the far depth). ES has no border colour to do it instead.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                        reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (GpuMesh& g : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteVertexArrays(1, &skyVao_);
}

// ---- Collect and cull ----

SceneRenderer::Frustum::Frustum(const Mat4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others (clip space -w to w).
  const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                       {m[0][1], m[1][1], m[2][1], m[3][1]},
                       {m[0][2], m[1][2], m[2][2], m[3][2]},
                       {m[0][3], m[1][3], m[2][3], m[3][3]}};
  for (int i = 0; i < 3; ++i) {
    planes[i * 2] = row[3] + row[i];
    planes[i * 2 + 1] = row[3] - row[i];
  }
}

bool SceneRenderer::Frustum::Touches(const Bounds& box) const {
  const Vec3 lo = box.Min(), hi = box.Max();
  for (const Vec4& p : planes) {
    // The box's corner furthest along the plane's normal: if even that is outside, all are.
    const Vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
  }
  return true;
}

void SceneRenderer::Collect(const Camera& camera) {
  instances_.clear();
  candidates_.clear();
  RenderSystem* render = (Engine::Exists() ? Engine::Current().Standard().render : nullptr);
  if (!render) return;

  if (const Light* light = render->MainLight())
    lighting_ = {light->TowardsLight(), light->Radiance(), Vec3(light->AmbientColor()), Vec3(light->GroundColor()),
                 light->Shadows(), light->SoftShadows()};
  else
    lighting_ = {SunDirection(), Vec3(Light::kDefaultColor), Vec3(Light::kDefaultAmbient), Vec3(Light::kDefaultAmbient), true,
                 true};

  const Vec3 eye = camera.transform().Position();
  const Vec3 forward = camera.transform().Forward();
  floor_ = std::numeric_limits<float>::max();
  for (const MeshRenderer* r : render->Renderers().Items()) {
    if (r->Mesh() == PrimitiveMesh::None) continue;
    const Material* m = r->RenderedMaterial();
    const Mat4& model = r->transform().LocalToWorld();
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    const bool cut = m && m->HasVector(kDissolveProperty);
    const bool unlit = m && m->Shader().find("Unlit") != std::string::npos;
    Instance in;
    in.model = model;
    in.normal = det != 0 ? glm::transpose(glm::inverse(linear)) : glm::mat3(1);
    in.color = m ? m->Color() : Vec4(0.8f, 0.8f, 0.8f, 1);
    in.params = Vec4(cut ? m->GetVector(kDissolveProperty).y : kNoCut, glm::length(Vec3(model[1])), 0, 0);
    in.tiling = m ? m->Tiling() : Vec2(1);
    // A cut part shows its inside; a mirrored object winds the other way round.
    const Key key{r->Mesh(), m ? textures_.Get(m->Texture()) : 0, cut, unlit, cut || det == 0 ? 2 : det < 0 ? 1 : 0};
    const bool transparent = m && m->Transparent();
    if (transparent && in.color.w <= 0) continue;
    const Bounds bounds = r->WorldBounds();
    const Item item{key, glm::dot(Vec3(model[3]) - eye, forward), static_cast<uint32_t>(instances_.size()), bounds.Max().y};
    if (!transparent) floor_ = std::min(floor_, bounds.Max().y);
    candidates_.push_back({item, bounds, transparent});
    instances_.push_back(in);
  }
}

void SceneRenderer::Cull(const Mat4& viewProj, const Mat4& lightViewProj) {
  opaque_.clear();
  floors_.clear();
  casters_.clear();
  transparent_.clear();
  const Frustum view(viewProj), light(lightViewProj);
  for (const Candidate& c : candidates_) {
    const bool seen = view.Touches(c.bounds);
    // Surfaces that lie on the floor: everything else stands on them and hides parts of them, so they
    // are drawn last, where the depth test spares their hidden pixels; and they shadow nothing. A
    // marking on the floor blends in the same cheaper build.
    const bool onFloor = c.bounds.Max().y <= floor_ + kFloorThickness;
    Item it = c.item;
    it.key.floor = onFloor && !it.key.cut;
    if (c.transparent) {
      if (seen) transparent_.push_back(it);
      continue;
    }
    if (seen) (onFloor ? floors_ : opaque_).push_back(it);
    if (lighting_.shadows && !onFloor && light.Touches(c.bounds)) casters_.push_back(c.item);
  }
  sortedInstances_.clear();
  MakeBatches(opaque_, opaqueBatches_, true);
  MakeBatches(floors_, floorBatches_, true, true);
  MakeBatches(casters_, casterBatches_, true);
  MakeBatches(transparent_, transparentBatches_, false);
}

// ---- Batches ----

void SceneRenderer::MakeBatches(std::vector<Item>& items, std::vector<Batch>& batches, bool opaque, bool highFirst) {
  if (opaque) {
    // Batches of one kind, each near to far, which saves shading hidden pixels.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (!(a.key == b.key)) return a.key < b.key;
      return a.depth < b.depth;
    });
    if (highFirst) {
      // Floors one above another (a road, a pad, a tray on the ground): the higher kinds first, so the
      // ground under them is not shaded there. A kind goes by its highest member; kinds stay together.
      for (std::size_t from = 0, to = 0; from < items.size(); from = to) {
        float top = items[from].top;
        for (to = from; to < items.size() && items[to].key == items[from].key; ++to) top = std::max(top, items[to].top);
        for (std::size_t i = from; i < to; ++i) items[i].top = top;
      }
      std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.top > b.top; });
    }
  } else {
    // Blending needs far to near; neighbours of one kind still share a batch.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  }
  batches.clear();
  for (const Item& item : items) {
    const auto at = static_cast<uint32_t>(sortedInstances_.size());
    sortedInstances_.push_back(instances_[item.instance]);
    if (!batches.empty() && batches.back().key == item.key)
      ++batches.back().count;
    else
      batches.push_back({item.key, at, 1});
  }
}

void SceneRenderer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = sortedInstances_.size() * sizeof(Instance);
  if (sortedInstances_.size() > instanceCapacity_) {
    instanceCapacity_ = sortedInstances_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), sortedInstances_.data());
}

void SceneRenderer::BindInstances(const GpuMesh& mesh, uint32_t first) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * sizeof(Vec4)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          at(offsetof(Instance, normal) + c * sizeof(Vec3)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
  glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, params)));
  glVertexAttribPointer(kTiling, 2, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, tiling)));
}

// ---- Shadow map ----

Mat4 SceneRenderer::FitShadow(const Camera& camera) const {
  // The map covers the part of the view that receives shadows, seen from the light: the view up to
  // kShadowDistance, cut where its corner rays go below the lowest surface. Its corners snap to whole
  // texels, so shadow edges do not crawl while the camera moves.
  const Vec3 towards = lighting_.towards;
  const Vec3 up = std::abs(towards.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(Vec3(0), -towards, up);
  const Vec2 screen = Screen::Size();
  const float farZ = std::min(camera.FarClipPlane(), kShadowDistance);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (Vec2 s : {Vec2(0, 0), Vec2(screen.x, 0), Vec2(0, screen.y), screen}) {
    const Vec3 nearPoint = camera.ScreenToWorldPoint({s.x, s.y, camera.NearClipPlane()});
    Vec3 farPoint = camera.ScreenToWorldPoint({s.x, s.y, farZ});
    if (farPoint.y < floor_ && nearPoint.y > floor_)
      farPoint = nearPoint + (farPoint - nearPoint) * ((nearPoint.y - floor_) / (nearPoint.y - farPoint.y));
    for (const Vec3& w : {nearPoint, farPoint}) {
      const Vec3 p = Vec3(view * Vec4(w, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  // Whole units, so the texel size holds still while the view turns a little.
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y));
  const float texel = size / kShadowMapSize;
  lo.x = std::floor(lo.x / texel) * texel;
  lo.y = std::floor(lo.y / texel) * texel;
  // Casters up to this far towards the light, outside the view, still throw shadows into it.
  constexpr float kCasterReach = 30;
  return glm::orthoLH_NO(lo.x, lo.x + size, lo.y, lo.y + size, lo.z - kCasterReach, hi.z) * view;
}

void SceneRenderer::SetShadowFilter(bool linear) {
  if (linear == shadowFilterLinear_) return;
  shadowFilterLinear_ = linear;
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void SceneRenderer::DrawShadowMap(const Mat4& lightViewProj) {
  SetShadowFilter(lighting_.softShadows);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (lighting_.shadows) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    for (DepthShader& d : depth_) {
      d.program.Use();
      SetUniform(d.viewProj, lightViewProj);
    }
    const DepthShader* current = nullptr;
    int culling = 2;
    glCullFace(GL_FRONT);
    for (const Batch& b : casterBatches_) {
      const DepthShader& d = depth_[b.key.cut];
      if (&d != current) d.program.Use();
      current = &d;
      // Only the sides facing away from the light: a closed mesh's lit side then never compares with
      // its own depth (no speckles of self-shadow), and half the triangles are left out.
      const int wanted = b.key.culling;
      if (wanted != culling) {
        if (wanted == 2)
          glDisable(GL_CULL_FACE);
        else if (culling == 2)
          glEnable(GL_CULL_FACE);
        if (wanted != 2) glFrontFace(wanted == 1 ? GL_CCW : GL_CW);
        culling = wanted;
      }
      const GpuMesh& g = meshes_[static_cast<int>(b.key.mesh)];
      BindInstances(g, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// ---- Surfaces ----

void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, const Camera& camera, const Mat4& viewProj,
                                const Mat4& shadowMatrix, bool blended) {
  // Each build used in this pass takes the pass's uniforms once.
  ++pass_;
  auto prepare = [&](LitShader& l) {
    l.program.Use();
    if (l.pass == pass_) return;
    l.pass = pass_;
    SetUniform(l.viewProj, viewProj);
    SetUniform(l.shadowMatrix, shadowMatrix);
    SetUniform(l.lightDir, lighting_.towards);
    SetUniform(l.lightColor, lighting_.radiance);
    SetUniform(l.ambientSky, lighting_.ambientSky);
    SetUniform(l.ambientGround, lighting_.ambientGround);
    SetUniform(l.shadowMap, 0);
    SetUniform(l.texture, 1);
    SetUniform(l.blended, blended ? 1.0f : 0.0f);
  };
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE1);
  const LitShader* current = nullptr;
  GLuint texture = 0;
  int culling = -1;
  for (const Batch& b : batches) {
    LitShader& l = Lit(b.key);
    if (&l != current) prepare(l);
    current = &l;
    if (b.key.texture && b.key.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = b.key.texture);
    if (b.key.culling != culling) {
      // Only what changes: a software rasteriser checks its whole state again after every change.
      if (b.key.culling == 2)
        glDisable(GL_CULL_FACE);
      else if (culling == 2 || culling < 0)
        glEnable(GL_CULL_FACE);
      if (b.key.culling != 2) glFrontFace(b.key.culling == 1 ? GL_CCW : GL_CW);
      culling = b.key.culling;
    }
    const GpuMesh& g = meshes_[static_cast<int>(b.key.mesh)];
    BindInstances(g, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
  }
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawSky(const Camera& camera, const Mat4& viewProj) {
  if (!camera.HasSky()) return;
  // Sky lies above the horizon, a straight line across the picture: when every corner looks down,
  // none shows, and the pass (a depth test on every pixel) is skipped.
  const Vec2 screen = Screen::Size();
  bool skyInView = false;
  for (Vec2 s : {Vec2(0, 0), Vec2(screen.x, 0), Vec2(0, screen.y), screen})
    skyInView |= camera.ScreenPointToRay(s).direction.y > 0;
  if (!skyInView) return;
  sky_.Use();
  SetUniform(skyInverse_, glm::inverse(viewProj));
  SetUniform(skyHorizon_, Vec3(camera.BackgroundColor()));
  SetUniform(skyZenith_, Vec3(camera.SkyColor()));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// ---- Particles ----

float SceneRenderer::EmissionEndOf(const ParticleSystem& system) {
  const float t = system.Time();
  auto it = std::find_if(emissionEnds_.begin(), emissionEnds_.end(), [&](const EmissionEnd& e) { return e.system == system.Id(); });
  if (system.IsEmitting()) {
    if (it != emissionEnds_.end()) *it = emissionEnds_.back(), emissionEnds_.pop_back();
    return t;
  }
  if (!system.Loop() && t >= system.Duration()) return system.Duration();
  // Stopped early: emission ended when this renderer first saw it stopped.
  if (it == emissionEnds_.end()) {
    emissionEnds_.push_back({system.Id(), t, true});
    return t;
  }
  it->seen = true;
  return it->time;
}

void SceneRenderer::AddParticles(const ParticleSystem& system, const Vec3& right, const Vec3& up) {
  const float t = system.Time(), life = system.StartLifetime(), rate = system.EmissionRate();
  if (life <= 0 || rate <= 0) return;
  const float end = EmissionEndOf(system);
  // Particle k is born at k / rate and lives `life` seconds: the picture follows from the clock alone.
  const auto last = static_cast<long>(std::floor(end * rate));
  long first = std::max(0L, static_cast<long>(std::ceil((t - life) * rate)));
  first = std::max(first, last - static_cast<long>(kMaxParticlesPerSystem) + 1);
  const Transform& tr = system.transform();
  const Vec3 origin = tr.Position(), axis = tr.Up(), side = tr.Right(), front = tr.Forward();
  const uint32_t seed = system.Id().index * 0x9E3779B9U;
  const Vec4 color = system.StartColor();
  for (long k = first; k <= last; ++k) {
    const float age = t - static_cast<float>(k) / rate;
    if (age < 0 || age >= life) continue;
    const float u = age / life;
    const uint32_t h = Hash(seed ^ static_cast<uint32_t>(k));
    // Out of a cone of about 25 degrees around the object's up axis, slowing and falling a little.
    const float spin = Unit(h) * 2 * math::kPi, spread = 0.45f * std::sqrt(Unit(Hash(h)));
    const float speed = 1.5f + Unit(Hash(h + 1));
    const Vec3 dir = glm::normalize(axis + (side * std::cos(spin) + front * std::sin(spin)) * spread);
    const Vec3 p = origin + dir * speed * age + Vec3(0, -0.8f, 0) * age * age;
    const float half = 0.5f * system.StartSize() * (1 - 0.5f * u);
    const Vec4 c{color.x, color.y, color.z, color.w * (1 - u)};
    const Vec3 r = right * half, v = up * half;
    const ParticleVertex quad[6] = {{p - r - v, {0, 0}, c}, {p + r - v, {1, 0}, c}, {p + r + v, {1, 1}, c},
                                    {p - r - v, {0, 0}, c}, {p + r + v, {1, 1}, c}, {p - r + v, {0, 1}, c}};
    particleVertices_.insert(particleVertices_.end(), std::begin(quad), std::end(quad));
  }
}

void SceneRenderer::DrawParticles(const Camera& camera, const Mat4& viewProj) {
  particleVertices_.clear();
  for (EmissionEnd& e : emissionEnds_) e.seen = false;
  RenderSystem* render = (Engine::Exists() ? Engine::Current().Standard().render : nullptr);
  const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
  for (const ParticleSystem* s : render->Particles().Items())
    if (s->IsPlaying()) AddParticles(*s, right, up);
  std::erase_if(emissionEnds_, [](const EmissionEnd& e) { return !e.seen; });
  if (particleVertices_.empty()) return;

  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  if (particleVertices_.size() > particleCapacity_) {
    particleCapacity_ = particleVertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                  particleVertices_.data());
  particle_.Use();
  SetUniform(particleViewProj_, viewProj);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  glDepthMask(GL_TRUE);
}

// ---- Frame ----

bool SceneRenderer::Draw(const Camera* camera, int width, int height) {
  const Vec4 background = camera ? camera->BackgroundColor() : Vec4(0, 0, 0, 1);
  // Every blended colour is premultiplied by its alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!camera) {
    glViewport(0, 0, width, height);
    glClearColor(background.x, background.y, background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  Collect(*camera);
  const Mat4 lightViewProj = FitShadow(*camera);
  const Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
  Cull(viewProj, lightViewProj);
  Upload();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawShadowMap(lightViewProj);

  glViewport(0, 0, width, height);
  glClearColor(background.x, background.y, background.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // From clip space (-1..1) to the shadow map's texture space (0..1).
  const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  const Mat4 shadowMatrix = toTexture * lightViewProj;
  DrawBatches(opaqueBatches_, *camera, viewProj, shadowMatrix, false);
  DrawBatches(floorBatches_, *camera, viewProj, shadowMatrix, false);
  DrawSky(*camera, viewProj);
  DrawParticles(*camera, viewProj);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawBatches(transparentBatches_, *camera, viewProj, shadowMatrix, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

}  // namespace platform::gl
