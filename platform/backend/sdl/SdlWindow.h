#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/backend/Window.h"
#include "platform/backend/sdl/SdlPointerSource.h"

namespace platform::gl {
class SceneRenderer;
class TextureLibrary;
class UiRenderer;
}  // namespace platform::gl

namespace platform::sdl {

class SdlAudio;

/// An SDL2 window with an OpenGL 3.3 core context that draws an engine's rendering and UI models,
/// feeds its pointer from the mouse and touch, and plays its audio sources. Main thread only.
class SdlWindow final : public Window {
 public:
  /// Null with a one-line reason when there is no display or no suitable OpenGL.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& whyNot);
  ~SdlWindow() override;

  void Attach(Engine& engine) override;
  void PumpEvents() override;
  void WaitForEvents(double seconds) override;
  bool Suspended() const override { return suspended_; }
  bool SyncsToDisplay() const override { return vsync_; }
  bool Fullscreen() const override;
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

  /// Handles one event as PumpEvents would; tests feed made-up events through it.
  void HandleEvent(const SDL_Event& event);
  /// Draws the engine's current state and presents it; the frame system calls it in phase 5. With
  /// nothing to show (no camera, no screen canvas: the boot runs, the first level loads) it draws
  /// the loading view.
  void DrawFrame();
  const PointerMapping& Mapping() const { return mapping_; }
  /// The sound player, once attached.
  SdlAudio* Audio() const { return audio_; }

 private:
  SdlWindow() = default;
  void RefreshSize();
  void UpdateSuspended();
  SdlPointerSource* ActivePointer() const;
  void HandleKey(const SDL_KeyboardEvent& key);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
  std::string title_;
  std::unique_ptr<gl::TextureLibrary> textures_;
  std::unique_ptr<gl::SceneRenderer> scene_;
  std::unique_ptr<gl::UiRenderer> ui_;

  Engine* engine_ = nullptr;
  SdlPointerSource* pointer_ = nullptr;  // owned by the engine's input system
  SdlAudio* audio_ = nullptr;            // owned by the engine
  PointerMapping mapping_;
  bool focused_ = true, minimised_ = false, suspended_ = false;
  int windowedWidth_ = 1, windowedHeight_ = 1;  // the size to give back when full screen ends

  std::optional<std::filesystem::path> capture_;
  bool captureWritten_ = false;
  uint64_t frames_ = 0;
  std::optional<std::chrono::steady_clock::time_point> firstFrame_;
  std::chrono::steady_clock::time_point lastFrame_{};
  FrameCosts drawCosts_, frameCosts_;
};

/// `SdlWindow::Open` as a generic window opener, for the executable.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& whyNot);

}  // namespace platform::sdl
