/*
 * Turns UI draw items into a triangle list and draws each pass with one shader, one vertex buffer
 * and one draw call. Collect fills items_, which both passes read; each pass has Build pick the
 * items of its canvas mode and append their triangles to vertices_, then Flush uploads and draws
 * them. A flag in every vertex tells glyphs from flat colour, so images and texts can share the
 * call and overlap in item order. The OpenGL context must be current from construction to
 * destruction.
 */
#include "platform/backend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::sdl {

namespace {

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aText;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vText;
void main() {
  vUv = aUv;
  vColor = aColor;
  vText = aText;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Flat vertices skip the atlas lookup, so the zero uv they carry has no effect. For glyphs, fwidth
// measures how fast the distance changes per pixel, which keeps the smoothed edge about as wide at
// any text size.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vText;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (vText > 0.5) {
    // The glyph's outline is where the distance field crosses 0.5; one pixel of it is smoothed.
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    a = smoothstep(0.5 - w, 0.5 + w, d);
  }
  a *= vColor.a;
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

/// Unity's pressed tint, which players know from every button they have held.
constexpr float kPressedTint = 0.78f;

}  // namespace

// Splits the offset from the centre along the canvas's own axes and rebuilds it along the
// camera's, so distances are kept and only the direction turns. A point 2 along right and 1 along
// up ends at centre + 2 * cameraRight + cameraUp. Screen canvases leave active false and pass
// through unchanged.
Vec3 UiRenderer::Billboard::Apply(const Vec3& p) const {
  if (!active) return p;
  const Vec3 d = p - centre;
  return centre + cameraRight * glm::dot(d, right) + cameraUp * glm::dot(d, up) + cameraForward * glm::dot(d, forward);
}

UiRenderer::UiRenderer(std::filesystem::path fontFile) : program_("ui", kUiVertex, kUiFragment), fontFile_(std::move(fontFile)) {
  projectionAt_ = program_.Uniform("uProjection");
  atlasAt_ = program_.Uniform("uAtlas");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Each attribute pointer below records the buffer bound at that moment, so this binding must
  // come first. The locations and component counts have to match the vertex shader's inputs and
  // the Vertex struct.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, text)));
  glBindVertexArray(0);

  // Until the font loads, a one-texel atlas keeps the sampler valid.
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  const uint8_t zero = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
  // The texture has no mipmaps, and GL's default minifying filter needs them; without this line
  // the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteTextures(1, &atlasTexture_);
}

// Tries the file once. A failure is remembered as Missing, so later texts neither read the disk
// again nor repeat the warning.
bool UiRenderer::EnsureFont() {
  if (fontState_ == FontState::Unloaded) {
    std::string error;
    fontState_ = font_.Load(fontFile_, error) ? FontState::Loaded : FontState::Missing;
    if (fontState_ == FontState::Missing) Log::Warning("window: no font (" + error + "); texts are not drawn");
  }
  return fontState_ == FontState::Loaded;
}

void UiRenderer::Collect() {
  items_.clear();
  if (UiSystem* ui = (Engine::Exists() ? Engine::Current().Standard().ui : nullptr)) ui->CollectDrawItems(items_);
}

void UiRenderer::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
  vertices_.push_back({a, {0, 0}, color, 0});
  vertices_.push_back({b, {0, 0}, color, 0});
  vertices_.push_back({c, {0, 0}, color, 0});
}

// Corner 0 is the origin and corners 3 and 1 give the two edges, so at(u, v) maps the unit square
// onto the turned rectangle. A fill of zero or less adds nothing.
void UiRenderer::AddImage(const UiDrawItem& item, const Image& image, const Vec4& color, const Billboard& b) {
  const Vec3 bl = b.Apply(item.corners[0]);
  const Vec3 ex = b.Apply(item.corners[3]) - bl, ey = b.Apply(item.corners[1]) - bl;
  auto at = [&](float u, float v) { return bl + ex * u + ey * v; };
  const float fill = image.GetImageType() == ImageType::Filled ? image.FillAmount() : 1.0f;
  if (fill <= 0) return;
  float u1 = 1, v1 = 1;
  if (fill < 1 && image.GetFillMethod() == FillMethod::Radial360) {
    // Clockwise from the top, as a fan about the centre. Breaking the sweep at the corners keeps every
    // outer edge on one side of the rectangle, so the cut is exact.
    auto edgePoint = [&](float angle) {
      // Angle 0 points to the top. Dividing by the larger component stretches the direction to the
      // square's edge: at 45 degrees both are 0.707, reach is 0.707, and the point is the corner
      // (1, 1).
      const Vec2 d{std::sin(angle), std::cos(angle)};
      const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
      return at(0.5f + d.x * reach, 0.5f + d.y * reach);
    };
    const Vec3 centre = at(0.5f, 0.5f);
    const float end = fill * 2 * math::kPi;
    float from = 0;
    // Corners lie at 45, 135, 225 and 315 degrees. A fill of 0.5 ends at 180, giving three
    // triangles: 0 to 45, 45 to 135 and 135 to 180.
    for (float corner = math::kPi / 4; from < end; corner += math::kPi / 2) {
      const float to = std::min(corner, end);
      AddTriangle(centre, edgePoint(from), edgePoint(to), color);
      from = to;
    }
    return;
  }
  // Only one axis is cut: a horizontal fill of 0.25 keeps u from 0 to 0.25, while the remaining
  // method cuts v and keeps the part next to the corner 0 to 3 edge.
  if (fill < 1) (image.GetFillMethod() == FillMethod::Horizontal ? u1 : v1) = fill;
  AddTriangle(at(0, 0), at(0, v1), at(u1, v1), color);
  AddTriangle(at(0, 0), at(u1, v1), at(u1, 0), color);
}

// Glyph quads come in the text's local rectangle, so each corner goes through the transform first
// and the billboard second. Empty text returns before EnsureFont and does not trigger loading.
void UiRenderer::AddText(const UiDrawItem& item, const Text& text, const Vec4& color, const Billboard& b) {
  if (text.GetText().empty() || !EnsureFont()) return;
  glyphs_.clear();
  font_.Layout(text.GetText(), text.FontSize(), text.GetAlignment(), text.Rect().Rect(), glyphs_);
  const Mat4& toWorld = text.transform().LocalToWorld();
  auto world = [&](float x, float y) { return b.Apply(Vec3(toWorld * Vec4(x, y, 0, 1))); };
  for (const GlyphQuad& g : glyphs_) {
    const Vertex v00{world(g.min.x, g.min.y), g.uvMin, color, 1}, v11{world(g.max.x, g.max.y), g.uvMax, color, 1};
    const Vertex v01{world(g.min.x, g.max.y), {g.uvMin.x, g.uvMax.y}, color, 1};
    const Vertex v10{world(g.max.x, g.min.y), {g.uvMax.x, g.uvMin.y}, color, 1};
    vertices_.insert(vertices_.end(), {v00, v01, v11, v00, v11, v10});
  }
}

// The camera is read only for world canvases, so the screen pass may give null.
void UiRenderer::Build(bool world, const Camera* camera) {
  vertices_.clear();
  const UiSystem* ui = (Engine::Exists() ? Engine::Current().Standard().ui : nullptr);
  const Button* pressed = ui ? ui->PressedButton() : nullptr;
  Billboard b;
  for (const UiDrawItem& item : items_) {
    if ((item.canvas->RenderMode() == CanvasRenderMode::WorldSpace) != world) continue;
    // The axes are worked out again only when the canvas changes, and all graphics of a canvas
    // turn about the same centre.
    if (world && b.canvas != item.canvas) {
      b.canvas = item.canvas;
      Vec3 c[4];
      item.canvas->Rect().GetWorldCorners(c);
      const Transform& t = item.canvas->transform();
      b.centre = (c[0] + c[2]) * 0.5f;
      const Vec3 right = c[3] - c[0], up = c[1] - c[0];
      // A rectangle without width or height has no edge to normalize, so the transform's axis
      // stands in.
      b.right = glm::length(right) > 1e-6f ? glm::normalize(right) : t.Right();
      b.up = glm::length(up) > 1e-6f ? glm::normalize(up) : t.Up();
      b.forward = t.Forward();
      b.cameraRight = camera->transform().Right();
      b.cameraUp = camera->transform().Up();
      b.cameraForward = camera->transform().Forward();
      b.active = true;
    }
    Vec4 color = item.color;
    // The tint reaches graphics on the button's own game object and leaves alpha alone: a red of
    // 1.0 becomes 0.78.
    if (pressed && &pressed->gameObject() == &item.graphic->gameObject()) color = Vec4(Vec3(color) * kPressedTint, color.w);
    if (const auto* image = dynamic_cast<const Image*>(item.graphic))
      AddImage(item, *image, color, b);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
      AddText(item, *text, color, b);
  }
}

void UiRenderer::Flush(const Mat4& projection) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // Build may just have loaded the font, so the atlas is checked after it and before drawing. The
  // upload also replaces the one-texel placeholder with the full size.
  if (font_.TakeAtlasChanged()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, font_.Atlas().data());
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Doubling spares a new allocation for each small growth: 300 vertices against a capacity of 200
  // reserve 600.
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  program_.Use();
  SetUniform(projectionAt_, projection);
  SetUniform(atlasAt_, 0);
  // Blending stays on and culling stays off after this returns, so whatever draws next must set
  // its own state.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
}

void UiRenderer::DrawWorld(const Camera& camera) {
  Build(true, &camera);
  glEnable(GL_DEPTH_TEST);
  // The world can hide the UI, but graphics write no depth, so those in one plane do not fight and
  // simply cover each other in item order. The mask must go back on afterwards, because glClear
  // leaves depth untouched while it is off.
  glDepthMask(GL_FALSE);
  Flush(camera.ProjectionMatrix() * camera.ViewMatrix());
  glDepthMask(GL_TRUE);
}

void UiRenderer::DrawScreen(int width, int height) {
  Build(false, nullptr);
  glDisable(GL_DEPTH_TEST);
  // One unit is one pixel with the origin at the bottom left: in 800 x 600, (400, 300) lands in
  // the middle. The deep z range keeps graphics with a depth offset from being clipped.
  Flush(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e4f, 1e4f));
}

}  // namespace platform::sdl
