/*
 * Draws the user interface as one stream of triangles: items become vertices, vertices are grouped
 * into runs by sprite texture, and a single shader paints flat, glyph and sprite pixels. Collect
 * refills the item list, which HasScreenItems, DrawWorld and DrawScreen then read, so it has to
 * come first in a frame, and the canvases and graphics it points to must live until those calls
 * are done. The two draw calls each rebuild the shared vertex and run lists for their kind of
 * canvas and hand them to Flush, which uploads and draws. DrawLoading fills the same lists by
 * itself and needs no items. The font is loaded by the first text that is drawn.
 */
#include "platform/backend/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gl/TextureLibrary.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform::gl {

namespace {

// The attribute locations must match the constructor's attribute calls. The mode arrives as a
// float like the other attributes; adding 0.5 before the cut to int rounds it, and `flat` keeps it
// from being interpolated across a triangle.
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineWidth;
layout(location = 5) in float aMode;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vOutlineWidth;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vOutlineWidth = aOutlineWidth;
  vMode = int(aMode + 0.5);
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Output is premultiplied by alpha; sprites are stored premultiplied.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineWidth;
flat in int vMode;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
  vec4 c;
  if (vMode == 2) {
    c = texture(uSprite, vUv) * vec4(vColor.rgb, 1.0) * vColor.a;
  } else if (vMode == 1) {
    // The glyph's outline is where the distance field crosses 0.5; one pixel of it is smoothed.
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    float line = smoothstep(0.5 - vOutlineWidth - w, 0.5 - vOutlineWidth + w, d) * vOutline.a;
    c = vec4(vColor.rgb, 1.0) * fill + vec4(vOutline.rgb, 1.0) * line * (1.0 - fill);
  } else {
    c = vec4(vColor.rgb * vColor.a, vColor.a);
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

/// Unity's pressed tint, which players know from every button they have held.
constexpr float kPressedTint = 0.78f;

// The loading view's colours: the yard's sky, a deep blue for the title's outline.
constexpr Vec4 kLoadingTop{0.36f, 0.62f, 0.95f, 1}, kLoadingBottom{0.78f, 0.91f, 1.0f, 1};
constexpr Vec4 kLoadingInk{1, 1, 1, 1}, kLoadingOutline{0.09f, 0.2f, 0.42f, 1};
// The track is translucent, so the sky gradient shows through it; the light is opaque and drawn
// after it.
constexpr Vec4 kLoadingTrack{0.09f, 0.2f, 0.42f, 0.35f}, kLoadingLight{1, 0.82f, 0.2f, 1};

}  // namespace

// Splits the offset from the centre into its parts along the canvas's axes and lays the same
// lengths along the camera's. A point 2 to the right of the centre and 1 above it lands at centre
// + 2 * cameraRight + 1 * cameraUp, so the canvas turns about its centre and keeps its size.
Vec3 UiRenderer::Billboard::Apply(const Vec3& p) const {
  if (!active) return p;
  const Vec3 d = p - centre;
  return centre + cameraRight * glm::dot(d, right) + cameraUp * glm::dot(d, up) + cameraForward * glm::dot(d, forward);
}

// Needs a current OpenGL context. `textures` is kept by reference and must outlive the renderer.
UiRenderer::UiRenderer(std::filesystem::path fontFile, TextureLibrary& textures)
    : textures_(textures), program_("ui", kUiVertex, kUiFragment), fontFile_(std::move(fontFile)) {
  projectionAt_ = program_.Uniform("uProjection");
  atlasAt_ = program_.Uniform("uAtlas");
  spriteAt_ = program_.Uniform("uSprite");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Bound before the attributes are described: glVertexAttribPointer records the buffer bound at
  // that moment in the vertex array. Flush may later give this buffer new storage without
  // describing them again.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attribute = [](GLuint at, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, uv));
  attribute(2, 4, offsetof(Vertex, color));
  attribute(3, 4, offsetof(Vertex, outline));
  attribute(4, 1, offsetof(Vertex, outlineWidth));
  attribute(5, 1, offsetof(Vertex, mode));
  glBindVertexArray(0);

  // Until the font loads, a one-texel atlas keeps the sampler valid.
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  const uint8_t zero = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
  // The default minifying filter expects mipmap levels, and without them the texture would be
  // incomplete. These settings belong to the texture object, so they still hold when Flush
  // replaces the single texel with the real atlas.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The context that made these objects must still be current.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteTextures(1, &atlasTexture_);
}

// Tries the file once: both outcomes are final, so a missing font costs one warning and no further
// reading, however many texts ask.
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

bool UiRenderer::HasScreenItems() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const UiDrawItem& i) { return i.canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay; });
}

// Keeps the drawing order, as later vertices must cover earlier ones. For example a flat quad, a
// quad of texture 5, a glyph quad and a quad of texture 7 give two runs: 18 vertices with texture
// 5, then 6 with texture 7 starting at vertex 18.
void UiRenderer::AddVertices(const Vertex* v, std::size_t n, GLuint texture) {
  // Vertices that need no sprite join any run; a sprite needs a run of its own texture.
  if (runs_.empty() || (texture && runs_.back().texture && runs_.back().texture != texture))
    runs_.push_back({texture, vertices_.size(), 0});
  // A run begun without a sprite adopts the first one that joins; its earlier vertices do not
  // sample the sprite, so they look the same.
  if (texture) runs_.back().texture = texture;
  runs_.back().count += n;
  vertices_.insert(vertices_.end(), v, v + n);
}

// Corner 0 is the origin, corner 3 the end of the width and corner 1 the end of the height. An
// image without a texture becomes a plain rectangle in its colour.
void UiRenderer::AddImage(const UiDrawItem& item, const Image& image, const Vec4& color, const Billboard& b) {
  const Vec3 bl = b.Apply(item.corners[0]);
  const Vec3 ex = b.Apply(item.corners[3]) - bl, ey = b.Apply(item.corners[1]) - bl;
  const GLuint texture = textures_.Get(image.Sprite());
  const float mode = texture ? kSprite : kFlat;
  // A point of the rectangle by fractions of its width and height; the sprite maps the same way.
  auto at = [&](float u, float v) { return Vertex{bl + ex * u + ey * v, {u, v}, color, Vec4(0), 0, mode}; };
  const float fill = image.GetImageType() == ImageType::Filled ? image.FillAmount() : 1.0f;
  if (fill <= 0) return;
  // A full radial image skips the fan and takes the plain rectangle below.
  if (fill < 1 && image.GetFillMethod() == FillMethod::Radial360) {
    // Clockwise from the top, as a fan about the centre. Breaking the sweep at the corners keeps every
    // outer edge on one side of the rectangle, so the cut is exact.
    auto edgePoint = [&](float angle) {
      // Angle 0 points up and grows clockwise. The reach stretches the longer component to 0.5,
      // which puts the point on the border: at 45 degrees both components are 0.707, the reach is
      // 0.707, and the point is the corner (1, 1).
      const Vec2 d{std::sin(angle), std::cos(angle)};
      const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
      return at(0.5f + d.x * reach, 0.5f + d.y * reach);
    };
    const Vertex centre = at(0.5f, 0.5f);
    const float end = fill * 2 * math::kPi;
    float from = 0;
    // Stops at 45, 135, 225 and 315 degrees and at the end. A fill of 0.25 ends at 90 degrees and
    // gives two triangles, 0 to 45 and 45 to 90.
    for (float corner = math::kPi / 4; from < end; corner += math::kPi / 2) {
      const float to = std::min(corner, end);
      const Vertex tri[3] = {centre, edgePoint(from), edgePoint(to)};
      AddVertices(tri, 3, texture);
      from = to;
    }
    return;
  }
  float u1 = 1, v1 = 1;
  // Horizontal grows from the left, the remaining methods from the bottom. Texture coordinates
  // shrink along with the rectangle, so a fill of 0.3 shows the first 30% of the sprite instead of
  // squeezing it.
  if (fill < 1) (image.GetFillMethod() == FillMethod::Horizontal ? u1 : v1) = fill;
  const Vertex quad[6] = {at(0, 0), at(0, v1), at(u1, v1), at(0, 0), at(u1, v1), at(u1, 0)};
  AddVertices(quad, 6, texture);
}

// Glyphs are laid out in the text's own rectangle, then each corner goes through the transform and
// the billboard. An empty text returns before it can cause the font to load.
void UiRenderer::AddText(const UiDrawItem& item, const Text& text, const Vec4& color, const Billboard& b) {
  if (text.GetText().empty() || !EnsureFont()) return;
  glyphs_.clear();
  font_.Layout(text.GetText(), text.FontSize(), text.GetAlignment(), text.Rect().Rect(), glyphs_);
  // The outline fades with the canvas groups as the text does.
  const float own = text.Color().w, groups = own > 0 ? color.w / own : 1;
  Vec4 outline = text.OutlineColor();
  // With a text alpha of 0.5 drawn at 0.25, the groups contribute 0.5, and an outline alpha of 0.8
  // becomes 0.4. A text alpha of 0 would divide by zero, hence the factor 1 there.
  outline.w *= groups;
  // From ems to distance field units: the shader moves the outline's edge from 0.5 down to 0.5
  // minus this width.
  const float width = std::clamp(text.OutlineWidth(), 0.0f, Text::kMaxOutlineWidth) * Font::DistancePerEm();
  const Mat4& toWorld = text.transform().LocalToWorld();
  auto world = [&](float x, float y) { return b.Apply(Vec3(toWorld * Vec4(x, y, 0, 1))); };
  for (const GlyphQuad& g : glyphs_) {
    const Vertex v00{world(g.min.x, g.min.y), g.uvMin, color, outline, width, kGlyph};
    const Vertex v11{world(g.max.x, g.max.y), g.uvMax, color, outline, width, kGlyph};
    const Vertex v01{world(g.min.x, g.max.y), {g.uvMin.x, g.uvMax.y}, color, outline, width, kGlyph};
    const Vertex v10{world(g.max.x, g.min.y), {g.uvMax.x, g.uvMin.y}, color, outline, width, kGlyph};
    const Vertex quad[6] = {v00, v01, v11, v00, v11, v10};
    AddVertices(quad, 6, 0);
  }
}

// `camera` is read for world canvases only and may be null otherwise.
void UiRenderer::Build(bool world, const Camera* camera) {
  vertices_.clear();
  runs_.clear();
  const UiSystem* ui = (Engine::Exists() ? Engine::Current().Standard().ui : nullptr);
  const Button* pressed = ui ? ui->PressedButton() : nullptr;
  Billboard b;
  for (const UiDrawItem& item : items_) {
    if ((item.canvas->RenderMode() == CanvasRenderMode::WorldSpace) != world) continue;
    // The axes are worked out again only when the canvas changes from one item to the next.
    if (world && b.canvas != item.canvas) {
      b.canvas = item.canvas;
      Vec3 c[4];
      item.canvas->Rect().GetWorldCorners(c);
      const Transform& t = item.canvas->transform();
      b.centre = (c[0] + c[2]) * 0.5f;
      const Vec3 right = c[3] - c[0], up = c[1] - c[0];
      // A rectangle without width or height has no direction to normalise, so the transform's axis
      // stands in.
      b.right = glm::length(right) > 1e-6f ? glm::normalize(right) : t.Right();
      b.up = glm::length(up) > 1e-6f ? glm::normalize(up) : t.Up();
      b.forward = t.Forward();
      b.cameraRight = camera->transform().Right();
      b.cameraUp = camera->transform().Up();
      b.cameraForward = camera->transform().Forward();
      b.active = item.canvas->FacesCamera();
    }
    Vec4 color = item.color;
    // Compares game objects, so a graphic on the button's own object darkens while those on its
    // children keep their colour. Alpha is untouched.
    if (pressed && &pressed->gameObject() == &item.graphic->gameObject()) color = Vec4(Vec3(color) * kPressedTint, color.w);
    if (const auto* image = dynamic_cast<const Image*>(item.graphic))
      AddImage(item, *image, color, b);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
      AddText(item, *text, color, b);
  }
}

// Leaves blending on and face culling off; whatever draws next must set its own.
void UiRenderer::Flush(const Mat4& projection) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  // Bound here and not earlier, because loading a sprite during Build binds that sprite's texture.
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  if (font_.TakeAtlasChanged()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, font_.Atlas().data());
  }
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, and the uploads below need
  // it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vertices_.size() > capacity_) {
    // Doubling spares a new allocation for each small growth: 600 vertices against room for 500
    // make room for 1200.
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
  program_.Use();
  SetUniform(projectionAt_, projection);
  SetUniform(atlasAt_, 0);
  SetUniform(spriteAt_, 1);
  // The quads run clockwise from the bottom left and a world canvas can be seen from behind, so
  // facing must not decide what is drawn.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The shader has already multiplied colour by alpha. Half-transparent white arrives as 0.5 in
  // all four channels and gives 0.5 over black; multiplying by alpha again would give 0.25.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Sprites go to unit 1 during the loop, so the atlas stays bound on unit 0.
  glActiveTexture(GL_TEXTURE1);
  for (const Run& r : runs_) {
    // A run without sprites leaves whatever is bound: nothing in it samples it.
    if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

// Depth is tested but not written: nearer scene surfaces hide the canvas, while graphics lying in
// one plane cover each other by drawing order alone.
void UiRenderer::DrawWorld(const Camera& camera) {
  Build(true, &camera);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  Flush(camera.ProjectionMatrix() * camera.ViewMatrix());
  // Clearing the depth buffer obeys this mask too, so it must be on again before the next frame.
  glDepthMask(GL_TRUE);
}

// One unit is one pixel, with the origin at the bottom left. The viewport is left as the caller
// set it.
void UiRenderer::DrawScreen(int width, int height) {
  Build(false, nullptr);
  glDisable(GL_DEPTH_TEST);
  Flush(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1e4f, 1e4f));
}

void UiRenderer::AddRect(Vec2 min, Vec2 max, const Vec4& bottom, const Vec4& top) {
  auto v = [](float x, float y, const Vec4& c) { return Vertex{{x, y, 0}, {0, 0}, c, Vec4(0), 0, kFlat}; };
  const Vertex quad[6] = {v(min.x, min.y, bottom), v(min.x, max.y, top), v(max.x, max.y, top),
                          v(min.x, min.y, bottom), v(max.x, max.y, top), v(max.x, min.y, bottom)};
  AddVertices(quad, 6, 0);
}

// Takes the outline width in ems and positions in pixels. Without a font it adds nothing, and the
// loading view still shows its sky and moving light.
void UiRenderer::AddString(const std::string& s, float size, const UiRect& rect, const Vec4& color, const Vec4& outline,
                           float outlineEms) {
  if (!EnsureFont()) return;
  glyphs_.clear();
  font_.Layout(s, size, Alignment::MiddleCenter, rect, glyphs_);
  const float width = outlineEms * Font::DistancePerEm();
  for (const GlyphQuad& g : glyphs_) {
    auto v = [&](float x, float y, float u, float w) { return Vertex{{x, y, 0}, {u, w}, color, outline, width, kGlyph}; };
    const Vertex quad[6] = {v(g.min.x, g.min.y, g.uvMin.x, g.uvMin.y), v(g.min.x, g.max.y, g.uvMin.x, g.uvMax.y),
                            v(g.max.x, g.max.y, g.uvMax.x, g.uvMax.y), v(g.min.x, g.min.y, g.uvMin.x, g.uvMin.y),
                            v(g.max.x, g.max.y, g.uvMax.x, g.uvMax.y), v(g.max.x, g.min.y, g.uvMax.x, g.uvMin.y)};
    AddVertices(quad, 6, 0);
  }
}

// Replaces the vertices and runs but leaves the collected items alone.
void UiRenderer::DrawLoading(int width, int height, const std::string& title, float seconds) {
  vertices_.clear();
  runs_.clear();
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // Opaque and as large as the window, so it covers the previous picture without a clear; it has
  // to be added first.
  AddRect({0, 0}, {w, h}, kLoadingBottom, kLoadingTop);
  const float em = h * 0.1f;
  AddString(title, em, {{0, h * 0.52f}, {w, em * 1.4f}}, kLoadingInk, kLoadingOutline, 0.08f);
  // A track with a light sweeping along it: something moves, so the game is not stuck.
  const Vec2 track{w * 0.36f, std::max(8.0f, h * 0.018f)};
  const Vec2 at{(w - track.x) / 2, h * 0.42f};
  AddRect(at, at + track, kLoadingTrack, kLoadingTrack);
  // The phase runs from 0 to 1 every 1.4 seconds: at 2.1 seconds it is 0.7 / 1.4 = 0.5.
  const float period = 1.4f, phase = std::fmod(std::max(seconds, 0.0f), period) / period;
  // The light starts one length left of the track and ends just past its right end. With a track
  // of 100 and a light of 30, phase 0.5 puts it at -30 + 130 * 0.5 = 35, the middle.
  const float lit = track.x * 0.3f, x = at.x - lit + (track.x + lit) * phase;
  // Cut to the track at both ends, so the light slides in and out; at phase 0 its width is nil.
  AddRect({std::max(x, at.x), at.y}, {std::min(x + lit, at.x + track.x), at.y + track.y}, kLoadingLight, kLoadingLight);
  AddString("Loading", em * 0.32f, {{0, at.y - em * 0.6f}, {w, em * 0.45f}}, kLoadingInk, kLoadingOutline, 0.1f);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  Flush(glm::ortho(0.0f, w, 0.0f, h, -1e4f, 1e4f));
}

}  // namespace platform::gl
