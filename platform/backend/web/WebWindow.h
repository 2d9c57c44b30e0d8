#pragma once

#include <memory>
#include <string>

#include "platform/backend/PointerMapping.h"
#include "platform/backend/Window.h"

namespace platform::gl {
class SceneRenderer;
class TextureLibrary;
class UiRenderer;
}  // namespace platform::gl

namespace platform::web {

class WebAudio;
class WebPointerSource;

/// Where the build packs the font texts are drawn with (the same file as the desktop's).
inline constexpr const char* kPackedFont = "/fonts/DejaVuSans.ttf";
/// The page's canvas the game draws on.
inline constexpr const char* kCanvas = "#canvas";

/// The page's canvas as the game's window: a WebGL 2 context that draws the engine's rendering and UI
/// models with the desktop's renderers, the mouse and touch feeding the primary pointer, the keys,
/// and sound through Web Audio. The browser drives the frames (the caller steps the engine from
/// requestAnimationFrame) and presents each one when its callback returns.
///
/// The canvas keeps the size the page gives it, in device pixels (CSS size x devicePixelRatio),
/// checked every frame. The game pauses while the page is hidden; losing focus only lets go of the
/// pointer and the keys.
class WebWindow final : public Window {
 public:
  /// Null with a one-line reason when the page has no canvas or the browser no WebGL 2.
  static std::unique_ptr<WebWindow> Open(const WindowOptions& options, std::string& whyNot);
  ~WebWindow() override;

  void Attach(Engine& engine) override;
  /// The browser delivers events as they happen; this follows the canvas's size.
  void PumpEvents() override;
  void WaitForEvents(double seconds) override {}
  bool Suspended() const override { return hidden_; }
  bool SyncsToDisplay() const override { return true; }
  /// Without vsync (--no-vsync) each frame waits until the browser has drawn it, so the frame's cost
  /// shows in its length where the browser does not hold frames to the display's rate.
  bool Fullscreen() const override;
  /// Asks the browser, which allows it only in answer to a touch or a key.
  void SetFullscreen(bool fullscreen) override;
  void CaptureNextFrame(std::filesystem::path file) override;
  bool CaptureWritten() const override { return captureWritten_; }
  uint64_t FramesDrawn() const override { return frames_; }
  std::optional<std::chrono::steady_clock::time_point> FirstFrameTime() const override { return firstFrame_; }
  std::chrono::steady_clock::time_point LastFrameTime() const override { return lastFrame_; }
  const FrameCosts& DrawCosts() const override { return drawCosts_; }
  const FrameCosts& FrameWorkCosts() const override { return frameCosts_; }
  int PixelWidth() const override { return mapping_.pixelWidth; }
  int PixelHeight() const override { return mapping_.pixelHeight; }

  /// Draws the engine's current state; the frame system calls it in phase 5. With nothing to show it
  /// draws the loading view.
  void DrawFrame();

  // The page's events, from emscripten's callbacks.
  void OnMouse(int type, Vec2 client, int button);
  void OnTouch(int type, long finger, Vec2 client);
  bool OnKey(bool down, bool repeat, const char* code);
  void OnBlur();
  void OnVisibility(bool hidden);

 private:
  WebWindow() = default;
  void RefreshSize();
  WebPointerSource* ActivePointer() const;

  int context_ = 0;
  std::string title_;
  std::unique_ptr<gl::TextureLibrary> textures_;
  std::unique_ptr<gl::SceneRenderer> scene_;
  std::unique_ptr<gl::UiRenderer> ui_;

  Engine* engine_ = nullptr;
  WebPointerSource* pointer_ = nullptr;  // owned by the engine's input system
  WebAudio* audio_ = nullptr;            // owned by the engine
  PointerMapping mapping_;
  Vec2 canvasOrigin_{0};  // the canvas's top-left corner in the page's client area, CSS pixels
  bool hidden_ = false;
  bool waitForDrawing_ = false;

  std::optional<std::filesystem::path> capture_;
  bool captureWritten_ = false;
  uint64_t frames_ = 0;
  std::optional<std::chrono::steady_clock::time_point> firstFrame_;
  std::chrono::steady_clock::time_point lastFrame_{};
  FrameCosts drawCosts_, frameCosts_;
};

/// `WebWindow::Open` as a generic window opener, for the executable.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& whyNot);

}  // namespace platform::web
