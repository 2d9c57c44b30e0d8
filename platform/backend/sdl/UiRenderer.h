#pragma once

#include <filesystem>
#include <vector>

#include <epoxy/gl.h>

#include "platform/backend/sdl/Font.h"
#include "platform/backend/sdl/GlProgram.h"
#include "platform/ui/UiSystem.h"

namespace platform {
class Camera;
class Canvas;
class Image;
class Text;
}  // namespace platform

namespace platform::sdl {

/// Draws the UI model: world-space canvases in the world (each turned about its centre to face the
/// camera, so labels read from anywhere), then screen canvases over everything in pixels. Images are
/// flat colours cut to their fill amount; texts use the font's distance-field glyphs; colours carry the
/// canvas groups' alpha; the graphics of a button held down by the pointer are drawn darker.
class UiRenderer {
 public:
  /// Needs a current OpenGL 3.3 context; the font loads when the first text is drawn.
  explicit UiRenderer(std::filesystem::path fontFile);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Gathers this frame's graphics; call once per frame before drawing.
  void Collect();
  /// World-space canvases through `camera` (depth-tested against the world just drawn).
  void DrawWorld(const Camera& camera);
  /// Screen canvases over the whole `width` x `height` pixels.
  void DrawScreen(int width, int height);

 private:
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    float text;  // 1: uv samples the glyph atlas, 0: a flat colour
  };
  /// Maps points of one world-space canvas onto a plane facing the camera.
  struct Billboard {
    const Canvas* canvas = nullptr;
    Vec3 centre{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    Vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    bool active = false;
    Vec3 Apply(const Vec3& p) const;
  };

  void Build(bool world, const Camera* camera);
  void AddImage(const UiDrawItem& item, const Image& image, const Vec4& color, const Billboard& b);
  void AddText(const UiDrawItem& item, const Text& text, const Vec4& color, const Billboard& b);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color);
  void Flush(const Mat4& projection);
  bool EnsureFont();

  GlProgram program_;
  GLint projectionAt_ = -1, atlasAt_ = -1;
  GLuint vao_ = 0, vbo_ = 0, atlasTexture_ = 0;
  std::size_t capacity_ = 0;

  std::filesystem::path fontFile_;
  Font font_;
  enum class FontState { Unloaded, Loaded, Missing } fontState_ = FontState::Unloaded;

  std::vector<UiDrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform::sdl
