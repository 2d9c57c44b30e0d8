/*
 * Turns the scene's mesh renderers and particle systems into one OpenGL frame seen through a
 * camera. Draw runs the passes in a fixed order: Collect fills the opaque and transparent lists,
 * FitShadow places the light's view, DrawShadowMap writes depth into a texture, and DrawItems then
 * samples that texture while shading, with particles drawn between the opaque and the transparent
 * items. The lists, the shadow texture and the GL state pass from step to step, so a pass moved or
 * skipped changes what later ones see. Shaders, meshes and buffers are made once in the
 * constructor, which needs a current context.
 */
#include "platform/backend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/sdl/MeshBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform::sdl {

namespace {

// Vector property whose y component is the height above which a part is cut away.
constexpr const char* kDissolveProperty = "_DissolveOffest";
// Stands for "not cut". Collect gives it to items without the dissolve property, and the draw
// loops pick the shader variant by testing for a smaller height.
constexpr float kNoCut = 1e30f;
// Bounds the vertices built per frame: at six vertices each, one system adds at most 3072.
constexpr std::size_t kMaxParticlesPerSystem = 512;

// Has no version line, because Source puts one in front. Height is the object-space y times the
// length of the model's y axis, so the cut is measured from the object's origin along its own up
// axis, in world units. A cube scaled to 4 in y has its top at 0.5 * 4 = 2.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform mat3 uNormal;
uniform float uHeightScale;
out vec3 vNormal;
out vec4 vShadow;
out float vHeight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormal * aNormal;
  vShadow = uShadowMatrix * world;
  vHeight = aPosition.y * uHeightScale;
  gl_Position = uViewProj * world;
}
)";

// Without DISSOLVE the shader never discards, which keeps the rasteriser's early depth test.
const char* const kLitFragment = R"(
in vec3 vNormal;
in vec4 vShadow;
in float vHeight;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uDissolve;
uniform float uUnlit;
out vec4 fragColor;
float Lit(float facing) {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.z >= 1.0) return 1.0;
  float bias = mix(0.0015, 0.0004, facing);
  // One lookup: the sampler's linear filter already blends four comparisons. More taps soften the
  // edge further but cost a third of the frame on a software rasteriser.
  return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
#ifdef DISSOLVE
  if (vHeight > uDissolve) discard;
#endif
  vec3 color = uColor.rgb;
  if (uUnlit < 0.5) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float facing = max(dot(n, uLightDir), 0.0);
    float light = facing > 0.0 ? facing * Lit(facing) : 0.0;
    color *= uAmbient + uLightColor * light;
  }
#ifdef DISSOLVE
  // A bright seam where a dissolving part is cut, so the filling line reads.
  float seam = 1.0 - smoothstep(0.0, 0.04, uDissolve - vHeight);
  color = mix(color, vec3(1.0, 0.95, 0.8), seam * 0.8);
#endif
  fragColor = vec4(color, uColor.a);
}
)";

// Computes position and height just as the lit vertex shader does, so a dissolving part's shadow
// is cut at the same height as the part itself.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uHeightScale;
out float vHeight;
void main() {
  vHeight = aPosition.y * uHeightScale;
  gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Writes no colour, since the shadow framebuffer has none; the depth is stored by the fixed
// pipeline. Only the dissolving variant can drop a fragment.
const char* const kDepthFragment = R"(
in float vHeight;
uniform float uDissolve;
void main() {
#ifdef DISSOLVE
  if (vHeight > uDissolve) discard;
#endif
}
)";

// Positions arrive already in world space and turned to the camera, so there is no model matrix
// here. The version line is part of the text, as these sources do not pass through Source.
const char* const kParticleVertex = R"(#version 330 core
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

// Makes a soft round dot out of a square: r is 0 at the centre and 1 at the middle of an edge.
// Alpha is full up to r = 0.6, then fades to 0 at r = 1, and the corners beyond that are
// discarded.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

/// A well-mixed 32-bit hash, for particles that must look random yet be the same every frame.
uint32_t Hash(uint32_t x) {
  // Each step can be undone (a shift-xor, or a multiplication by an odd number modulo 2^32), so
  // different inputs never collide. An input of 0 stays 0.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Maps a hash to [0, 1). Only the low 24 bits are used because a float holds those exactly; the
// largest result is 0xFFFFFF / 0x1000000, just below 1, with no rounding up to 1.
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000); }

// Builds one of the two variants of a shader. The version directive has to come before the define
// and the body, or GLSL rejects the source.
std::string Source(bool dissolve, const char* body) {
  return std::string("#version 330 core\n") + (dissolve ? "#define DISSOLVE\n" : "") + body;
}

}  // namespace

// Points from the scene towards the sun, hence the minus: the rotated forward vector is the way
// the light travels. The lit shader takes its dot product with the normal directly.
Vec3 SunDirection() { return -(math::Euler({50, -30, 0}) * math::kForward); }

// Uniform locations belong to one linked program, so each variant looks up its own. The plain
// variant never reads the dissolve height, so GL may drop that uniform; GL ignores writes to
// location -1.
SceneRenderer::LitShader SceneRenderer::MakeLit(bool dissolve) {
  LitShader s;
  s.program = GlProgram(dissolve ? "lit, dissolving" : "lit", Source(dissolve, kLitVertex).c_str(),
                        Source(dissolve, kLitFragment).c_str());
  const GlProgram& p = s.program;
  s.model = p.Uniform("uModel");
  s.viewProj = p.Uniform("uViewProj");
  s.normal = p.Uniform("uNormal");
  s.shadowMatrix = p.Uniform("uShadowMatrix");
  s.color = p.Uniform("uColor");
  s.lightDir = p.Uniform("uLightDir");
  s.lightColor = p.Uniform("uLightColor");
  s.ambient = p.Uniform("uAmbient");
  s.shadowMap = p.Uniform("uShadowMap");
  s.dissolve = p.Uniform("uDissolve");
  s.heightScale = p.Uniform("uHeightScale");
  s.unlit = p.Uniform("uUnlit");
  return s;
}

SceneRenderer::DepthShader SceneRenderer::MakeDepth(bool dissolve) {
  DepthShader s;
  s.program = GlProgram(dissolve ? "shadow depth, dissolving" : "shadow depth", Source(dissolve, kDepthVertex).c_str(),
                        Source(dissolve, kDepthFragment).c_str());
  s.model = s.program.Uniform("uModel");
  s.viewProj = s.program.Uniform("uViewProj");
  s.dissolve = s.program.Uniform("uDissolve");
  s.heightScale = s.program.Uniform("uHeightScale");
  return s;
}

// The order of both pairs matters: index 0 is the plain shader and 1 the dissolving one, because
// the draw loops index them with a bool.
SceneRenderer::SceneRenderer()
    : lit_{MakeLit(false), MakeLit(true)},
      depth_{MakeDepth(false), MakeDepth(true)},
      particle_("particle", kParticleVertex, kParticleFragment) {
  particleViewProj_ = particle_.Uniform("uViewProj");

  // The enum's value is the index into meshes_, here and when drawing. Slot 0 is left unfilled.
  for (int m = 1; m < static_cast<int>(meshes_.size()); ++m) {
    const MeshData data = BuildPrimitive(static_cast<PrimitiveMesh>(m));
    GpuMesh& g = meshes_[m];
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must happen while g.vao is bound. The draw
    // loops then need to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    g.count = static_cast<GLsizei>(data.indices.size());
  }

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map nothing is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // A border depth of 1 is the farthest possible, so the comparison passes for any lookup beyond
  // the map's sides and returns "lit".
  const float border[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Makes a lookup return the result of a comparison rather than a depth, as sampler2DShadow
  // requires: 1 where the fragment is no farther from the light than the stored caster, 0 behind
  // it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so the framebuffer must be told not to draw to or read from
  // one; otherwise OpenGL 3.3 counts it as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Only the layout is set here. The buffer gets its storage in DrawParticles, which keeps the
  // same buffer name, so these attribute pointers stay valid when it grows.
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
  glBindVertexArray(0);

  lightDirection_ = SunDirection();
}

// Needs the context that the constructor used to be current still.
SceneRenderer::~SceneRenderer() {
  for (GpuMesh& g : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleVbo_);
}

// Rebuilds both lists from nothing. They end up empty when there is no engine or render system.
void SceneRenderer::Collect(const Camera& camera) {
  opaque_.clear();
  transparent_.clear();
  RenderSystem* render = (Engine::Exists() ? Engine::Current().Standard().render : nullptr);
  if (!render) return;
  const Vec3 eye = camera.transform().Position();
  const Vec3 forward = camera.transform().Forward();
  for (const MeshRenderer* r : render->Renderers().Items()) {
    if (r->Mesh() == PrimitiveMesh::None) continue;
    const Material* m = r->RenderedMaterial();
    Item item;
    // A pointer into the transform, not a copy: transforms must not change or go away until Draw
    // has finished with the lists.
    item.model = &r->transform().LocalToWorld();
    item.mesh = r->Mesh();
    item.color = m ? m->Color() : Vec4(0.8f, 0.8f, 0.8f, 1);
    item.dissolveHeight = m && m->HasVector(kDissolveProperty) ? m->GetVector(kDissolveProperty).y : kNoCut;
    // Column 1 is the object's y axis in world space, so its length is the y scale, whatever the
    // rotation.
    item.heightScale = glm::length(Vec3((*item.model)[1]));
    item.unlit = m && m->Shader().find("Unlit") != std::string::npos;
    // Distance along the view direction from the eye to the object's origin, not the straight-line
    // distance. It is negative for origins behind the camera.
    item.depth = glm::dot(Vec3((*item.model)[3]) - eye, forward);
    // Only opaque items reach the shadow pass, so a transparent one casts no shadow. Fully clear
    // ones are dropped, as blending them would change nothing.
    if (m && m->Transparent()) {
      if (item.color.w > 0) transparent_.push_back(item);
    } else {
      opaque_.push_back(item);
    }
  }
  // Near to far saves shading hidden pixels; transparent surfaces blend far to near.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

Mat4 SceneRenderer::FitShadow(const Camera& camera) const {
  // The map covers the part of the view that receives shadows, seen from the light. Its corners snap to
  // whole texels, so shadow edges do not crawl while the camera moves.
  const Vec3 up = std::abs(lightDirection_.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The view sits at the world origin and only turns; the box below does the positioning. That
  // keeps the texel grid fixed in the world, which the snapping relies on. The other up vector is
  // for a nearly vertical light, where the usual one would be parallel to the view and give no
  // valid basis.
  const Mat4 view = glm::lookAtLH(Vec3(0), -lightDirection_, up);
  const Vec2 screen = Screen::Size();
  // A shorter range makes a smaller box, and so finer texels for the same map size.
  const float farZ = std::min(camera.FarClipPlane(), kShadowDistance);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (float z : {camera.NearClipPlane(), farZ})
    for (Vec2 s : {Vec2(0, 0), Vec2(screen.x, 0), Vec2(0, screen.y), screen}) {
      // Takes the eight corners of the visible range, four screen corners at two depths, into
      // light space to find their bounds.
      const Vec3 p = Vec3(view * Vec4(camera.ScreenToWorldPoint({s.x, s.y, z}), 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  // Whole units, so the texel size holds still while the view turns a little.
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y));
  // With a texel of 0.02, a lower edge at 1.05 is 52.5 texels and snaps down to 52, which is 1.04.
  // It stays there until the view has moved into another texel.
  const float texel = size / kShadowMapSize;
  lo.x = std::floor(lo.x / texel) * texel;
  lo.y = std::floor(lo.y / texel) * texel;
  // Casters up to this far towards the light, outside the view, still throw shadows into it.
  constexpr float kCasterReach = 30;
  // Light-space z grows away from the light, so subtracting the reach moves the near plane towards
  // it.
  return glm::orthoLH_NO(lo.x, lo.x + size, lo.y, lo.y + size, lo.z - kCasterReach, hi.z) * view;
}

// Expects depth writes to be on, as Draw sets them; the clear below would otherwise leave the
// previous frame's depths in place.
void SceneRenderer::DrawShadowMap(const Mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Flat meshes such as the plane have one side only and must cast a shadow whichever side faces
  // the light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, so that surfaces do not shadow themselves
  // in speckles. It works together with the small bias in the lit shader.
  glPolygonOffset(2.0f, 4.0f);
  // These values are the same for all items and stay with their program, so they are set once for
  // each variant before the loop.
  for (DepthShader& d : depth_) {
    d.program.Use();
    SetUniform(d.viewProj, lightViewProj);
  }
  // Starts empty because the loop above leaves the last variant in use, which need not be the one
  // the first item wants.
  const DepthShader* current = nullptr;
  for (const Item& item : opaque_) {
    const DepthShader& d = depth_[item.dissolveHeight < kNoCut];
    if (&d != current) d.program.Use();
    current = &d;
    SetUniform(d.model, *item.model);
    SetUniform(d.dissolve, item.dissolveHeight);
    SetUniform(d.heightScale, item.heightScale);
    const GpuMesh& g = meshes_[static_cast<int>(item.mesh)];
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws in the order given and leaves blending and depth writes to the caller, so the same code
// serves opaque and transparent items.
void SceneRenderer::DrawItems(const std::vector<Item>& items, const Mat4& viewProj, const Mat4& shadowMatrix) {
  for (LitShader& l : lit_) {
    l.program.Use();
    SetUniform(l.viewProj, viewProj);
    SetUniform(l.shadowMatrix, shadowMatrix);
    SetUniform(l.lightDir, lightDirection_);
    SetUniform(l.lightColor, Vec3(0.72f, 0.7f, 0.66f));
    SetUniform(l.ambient, Vec3(0.42f, 0.44f, 0.48f));
    // Texture unit 0, where the shadow texture is bound just below.
    SetUniform(l.shadowMap, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  const LitShader* current = nullptr;
  for (const Item& item : items) {
    const bool cut = item.dissolveHeight < kNoCut;
    const LitShader& l = lit_[cut];
    if (&l != current) l.program.Use();
    current = &l;
    const glm::mat3 linear(*item.model);
    const float det = glm::determinant(linear);
    SetUniform(l.model, *item.model);
    // The inverse transpose keeps normals perpendicular under uneven scale. With a scale of (2, 1,
    // 1), the normal (1, 1, 0) becomes (0.5, 1, 0); the fragment shader restores its length.
    SetUniform(l.normal, glm::transpose(glm::inverse(linear)));
    SetUniform(l.color, item.color);
    SetUniform(l.dissolve, item.dissolveHeight);
    SetUniform(l.heightScale, item.heightScale);
    SetUniform(l.unlit, item.unlit ? 1.0f : 0.0f);
    // A cut part shows its inside; a mirrored object winds the other way round.
    if (cut || det == 0)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    // Clockwise is the normal front side. A scale of -1 on one axis makes the determinant negative
    // and reverses the winding, so the front side is swapped to match.
    glFrontFace(det < 0 ? GL_CCW : GL_CW);
    const GpuMesh& g = meshes_[static_cast<int>(item.mesh)];
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  }
}

// Returns the time of the last possible birth in this system. Entries are kept just for systems
// that stopped before their duration ran out or while looping.
float SceneRenderer::EmissionEndOf(const ParticleSystem& system) {
  const float t = system.Time();
  auto it = std::find_if(emissionEnds_.begin(), emissionEnds_.end(), [&](const EmissionEnd& e) { return e.system == system.Id(); });
  if (system.IsEmitting()) {
    // The order of entries does not matter, so the last one fills the gap. Dropping the entry lets
    // a later stop record a fresh time.
    if (it != emissionEnds_.end()) *it = emissionEnds_.back(), emissionEnds_.pop_back();
    return t;
  }
  if (!system.Loop() && t >= system.Duration()) return system.Duration();
  // Stopped early: emission ended when this renderer first saw it stopped.
  if (it == emissionEnds_.end()) {
    emissionEnds_.push_back({system.Id(), t, true});
    return t;
  }
  // Keeps the entry through the sweep at the end of this frame's gathering in DrawParticles.
  it->seen = true;
  return it->time;
}

// Appends six vertices for each living particle. No particle state is stored between frames.
void SceneRenderer::AddParticles(const ParticleSystem& system, const Vec3& right, const Vec3& up) {
  const float t = system.Time(), life = system.StartLifetime(), rate = system.EmissionRate();
  // Also guards the divisions by rate and life below.
  if (life <= 0 || rate <= 0) return;
  const float end = EmissionEndOf(system);
  // Particle k is born at k / rate and lives `life` seconds: the picture follows from the clock alone.
  const auto last = static_cast<long>(std::floor(end * rate));
  // The oldest particle that can still be alive. At t = 3 with a life of 1 and a rate of 10, this
  // gives k = 20, while the newest is k = 30 if emission is still running.
  long first = std::max(0L, static_cast<long>(std::ceil((t - life) * rate)));
  // Over the limit, the oldest are left out: with last = 1000, first is at least 489, which leaves
  // 512.
  first = std::max(first, last - static_cast<long>(kMaxParticlesPerSystem) + 1);
  const Transform& tr = system.transform();
  const Vec3 origin = tr.Position(), axis = tr.Up(), side = tr.Right(), front = tr.Forward();
  // Gives systems with different indices different patterns, even when their settings are equal.
  const uint32_t seed = system.Id().index * 0x9E3779B9U;
  const Vec4 color = system.StartColor();
  for (long k = first; k <= last; ++k) {
    const float age = t - static_cast<float>(k) / rate;
    // Rounding at either end of the range can let in a particle that is not born yet or has just
    // expired; k = 20 in the example above has an age of exactly 1.
    if (age < 0 || age >= life) continue;
    const float u = age / life;
    // Depends on the system and on k alone, so a particle keeps its direction and speed from frame
    // to frame.
    const uint32_t h = Hash(seed ^ static_cast<uint32_t>(k));
    // Out of a cone of about 25 degrees around the object's up axis, slowing and falling a little.
    const float spin = Unit(h) * 2 * math::kPi, spread = 0.45f * std::sqrt(Unit(Hash(h)));
    const float speed = 1.5f + Unit(Hash(h + 1));
    // The spread is at most 0.45 against an axis of length 1, so the tilt stays below about 24
    // degrees. Its square root spaces directions evenly over the cone's disc instead of crowding
    // the middle.
    const Vec3 dir = glm::normalize(axis + (side * std::cos(spin) + front * std::sin(spin)) * spread);
    // Worked out from the emitter's present position, so living particles move along with it.
    const Vec3 p = origin + dir * speed * age + Vec3(0, -0.8f, 0) * age * age;
    // Shrinks to half the start size by the end of life, while alpha falls to zero.
    const float half = 0.5f * system.StartSize() * (1 - 0.5f * u);
    const Vec4 c{color.x, color.y, color.z, color.w * (1 - u)};
    const Vec3 r = right * half, v = up * half;
    const ParticleVertex quad[6] = {{p - r - v, {0, 0}, c}, {p + r - v, {1, 0}, c}, {p + r + v, {1, 1}, c},
                                    {p - r - v, {0, 0}, c}, {p + r + v, {1, 1}, c}, {p - r + v, {0, 1}, c}};
    particleVertices_.insert(particleVertices_.end(), std::begin(quad), std::end(quad));
  }
}

// Clears the seen marks, lets AddParticles set them again, then removes what stayed unmarked, so
// entries of systems that are gone or no longer playing do not pile up.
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
  // Capacity counts vertices, not bytes. Doubling leaves room to grow, so the storage is not
  // reallocated each time a few particles are added.
  if (particleVertices_.size() > particleCapacity_) {
    particleCapacity_ = particleVertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleVertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                  particleVertices_.data());
  particle_.Use();
  SetUniform(particleViewProj_, viewProj);
  glDisable(GL_CULL_FACE);
  // Particles are still hidden by nearer opaque surfaces, but do not write depth, so their soft
  // edges cannot cut holes in one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
  glDepthMask(GL_TRUE);
}

// Returns whether a scene was drawn. Without a camera it only clears the target to black.
bool SceneRenderer::Draw(const Camera* camera, int width, int height) {
  const Vec4 background = camera ? camera->BackgroundColor() : Vec4(0, 0, 0, 1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!camera) {
    glViewport(0, 0, width, height);
    glClearColor(background.x, background.y, background.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return false;
  }
  Collect(*camera);
  const Mat4 lightViewProj = FitShadow(*camera);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Set before the shadow pass because glClear obeys the depth mask too.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawShadowMap(lightViewProj);

  // The shadow pass left the viewport at the map's size.
  glViewport(0, 0, width, height);
  glClearColor(background.x, background.y, background.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
  // From clip space (-1..1) to the shadow map's texture space (0..1).
  const Mat4 toTexture = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  // Halving and then adding 0.5 takes -1 to 0 and 1 to 1, on depth as well as on x and y.
  const Mat4 shadowMatrix = toTexture * lightViewProj;
  DrawItems(opaque_, viewProj, shadowMatrix);
  // Comes after the opaque items, whose depths the particles are tested against.
  DrawParticles(*camera, viewProj);
  // Set here again because DrawParticles returns before enabling blending when there are no
  // particles.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawItems(transparent_, viewProj, shadowMatrix);
  glDepthMask(GL_TRUE);
  // DrawItems leaves culling as its last item needed it, so it is reset for whatever draws next.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  return true;
}

}  // namespace platform::sdl
