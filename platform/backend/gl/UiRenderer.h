#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/gl/Gl.h"

#include "platform/backend/gl/Font.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/ui/UiSystem.h"

namespace platform {
class Camera;
class Canvas;
class Image;
class Text;
}  // namespace platform

namespace platform::gl {

class TextureLibrary;

/// Draws the UI model: world-space canvases in the world (each turned about its centre to face the
/// camera, so labels read from anywhere, unless it lies in its own plane), then screen canvases over
/// everything in pixels. Images show their sprite tinted by their colour (a flat colour without one),
/// cut to their fill amount; texts use the font's distance-field glyphs, with their outline; colours
/// carry the canvas groups' alpha; the graphics of a button held down by the pointer are drawn darker.
class UiRenderer {
 public:
  /// Needs a current OpenGL 3.3 context; the font loads when the first text is drawn. Sprites come
  /// from `textures`, which must outlive the renderer.
  UiRenderer(std::filesystem::path fontFile, TextureLibrary& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Gathers this frame's graphics; call once per frame before drawing.
  void Collect();
  /// Whether a screen canvas has something to draw this frame.
  bool HasScreenItems() const;
  /// World-space canvases through `camera` (depth-tested against the world just drawn).
  void DrawWorld(const Camera& camera);
  /// Screen canvases over the whole `width` x `height` pixels.
  void DrawScreen(int width, int height);
  /// What the window shows when there is nothing else (the boot runs, the first level loads): a sky
  /// gradient, `title`, and a bar whose light sweeps along it as `seconds` pass.
  void DrawLoading(int width, int height, const std::string& title, float seconds);

  /// Draw calls of the last DrawWorld and DrawScreen together.

 private:
  enum Mode { kFlat = 0, kGlyph = 1, kSprite = 2 };
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    Vec4 outline;
    float outlineWidth;  // in distance-field units
    float mode;          // Mode
  };
  /// Vertices drawn with one sprite texture bound (0: none needed).
  struct Run {
    GLuint texture;
    std::size_t first, count;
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
  void AddVertices(const Vertex* v, std::size_t n, GLuint texture);
  void AddRect(Vec2 min, Vec2 max, const Vec4& bottom, const Vec4& top);
  void AddString(const std::string& s, float size, const UiRect& rect, const Vec4& color, const Vec4& outline, float outlineEms);
  void Flush(const Mat4& projection);
  bool EnsureFont();

  TextureLibrary& textures_;
  GlProgram program_;
  GLint projectionAt_ = -1, atlasAt_ = -1, spriteAt_ = -1;
  GLuint vao_ = 0, vbo_ = 0, atlasTexture_ = 0;
  std::size_t capacity_ = 0;

  std::filesystem::path fontFile_;
  Font font_;
  enum class FontState { Unloaded, Loaded, Missing } fontState_ = FontState::Unloaded;

  std::vector<UiDrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform::gl
