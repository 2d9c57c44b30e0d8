#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/FrameCosts.h"

namespace platform {

class Engine;

/// How a desktop window is opened.
struct WindowOptions {
  std::string title = "Helicopter Factory";
  /// Client area in screen points (pixels unless the desktop scales).
  int width = 1280;
  int height = 720;
  /// Shrinks the size, keeping its shape, where the screen the window opens on is smaller.
  bool fitToScreen = true;
  /// Covers the screen (at the desktop's resolution); the size above is then the windowed size.
  bool fullscreen = false;
  bool resizable = true;
  /// Wait for the display's refresh at every frame.
  bool vsync = true;
};

/// A desktop window that shows the engine's frames, feeds its primary pointer and plays its sounds.
/// A backend implements it (platform/backend/sdl); nothing else in the engine layer needs one.
class Window {
 public:
  virtual ~Window() = default;

  /// Connects the window to an engine: the window's size becomes the screen size, the window becomes
  /// the pointer source, and a system that draws each frame in phase 5 is added. The engine must be
  /// destroyed before the window.
  virtual void Attach(Engine& engine) = 0;

  /// Handles the events that arrived since the last call: pointer, keys, resize, focus, close. Closing
  /// the window or Escape quits the engine; losing focus or being minimised pauses it until it is back.
  /// The pointer feeds the engine only while the window's source is the installed one.
  virtual void PumpEvents() = 0;
  /// Sleeps until an event arrives or `seconds` pass; for a loop with nothing to step.
  virtual void WaitForEvents(double seconds) = 0;
  /// Paused because the window lost focus or was minimised: the loop should not step.
  virtual bool Suspended() const = 0;
  /// Presenting a frame waits for the display's refresh (vsync). Where it does not, real-time play
  /// waits on the engine's frame pacer before presenting, at the target frame rate, so the loop
  /// never paces itself.
  virtual bool SyncsToDisplay() const = 0;
  /// Full screen or windowed; F11 and Alt+Enter toggle it.
  virtual bool Fullscreen() const = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;

  /// Writes the next frame drawn to a PNG file, as it appears in the window.
  virtual void CaptureNextFrame(std::filesystem::path file) = 0;
  /// Whether the last capture asked for was written (errors are logged).
  virtual bool CaptureWritten() const = 0;

  virtual uint64_t FramesDrawn() const = 0;
  /// When the first and the latest frame were presented (the latter only once there is a first).
  virtual std::optional<std::chrono::steady_clock::time_point> FirstFrameTime() const = 0;
  virtual std::chrono::steady_clock::time_point LastFrameTime() const = 0;
  /// What each frame cost, leaving out the wait on the frame pacer (with vsync, presenting also waits
  /// for the display, which counts): drawing and presenting it, and the whole frame from the end of
  /// the one before (the engine's step too).
  virtual const FrameCosts& DrawCosts() const = 0;
  virtual const FrameCosts& FrameWorkCosts() const = 0;
  /// Drawable size in pixels.
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
};

/// Opens a window, or returns null with a one-line reason (no display, no OpenGL 3.3, ...).
using WindowOpener = std::unique_ptr<Window> (*)(const WindowOptions& options, std::string& whyNot);

}  // namespace platform
