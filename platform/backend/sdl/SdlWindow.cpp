#include "platform/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <optional>


#include "platform/backend/gl/Font.h"
#include "platform/backend/gl/Gl.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/gl/TextureLibrary.h"
#include "platform/backend/gl/UiRenderer.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/render/RenderSystem.h"

namespace platform::sdl {

namespace {

/// Draws the window's frame in phase 5, after late updates and the UI layout.
class FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(SdlWindow& window) : window_(window) {}
  void Render() override { window_.DrawFrame(); }

 private:
  SdlWindow& window_;
};

/// The engine's key for an SDL key, if it has one.
std::optional<KeyCode> EngineKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_m: return KeyCode::M;
    default: return std::nullopt;
  }
}

/// The size to open at: the asked size, made smaller (keeping its shape) where the screen the window
/// opens on has less room, with a margin for the window's frame.
void FitToScreen(int& width, int& height) {
  SDL_Rect usable;
  // When the screen's size is unknown, the asked size stands.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  if (width <= usable.w && height <= usable.h) return;
  // The tighter side decides: 1000 x 2000 on a usable 1920 x 1000 gives 0.9 * min(1.92, 0.5) =
  // 0.45, so the window opens at 450 x 900.
  const double scale = 0.9 * std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

/// The first display's desktop size, which full screen covers.
bool DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

/// SDL keeps process-wide helpers (a D-Bus connection among them) until SDL_Quit.
void QuitSdlIfUnused() {
  // A subsystem still in use, such as the audio of SdlAudio, keeps SDL running.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& whyNot) {
  const bool x11 = std::getenv("DISPLAY"), wayland = std::getenv("WAYLAND_DISPLAY");
  if (!x11 && !wayland) {
    whyNot = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  // Only a desktop counts: left to itself SDL falls back to its offscreen driver, a window nobody sees.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  // The click that brings the window to the front also counts as a press.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The game takes SIGINT and SIGTERM itself: it saves, writes its report and says it was interrupted.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    whyNot = std::string("no display (") + SDL_GetError() + ")";
    QuitSdlIfUnused();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int width = std::max(options.width, 1), height = std::max(options.height, 1);
  if (options.fitToScreen) FitToScreen(width, height);
  // Without a window manager nobody acts on SDL's full-screen request: the window keeps the size it
  // was made with while SDL reports the desktop's. Made at the desktop's size, it covers the screen
  // either way; the windowed size is given back when full screen is left.
  int openWidth = width, openHeight = height;
  if (options.fullscreen) DesktopSize(openWidth, openHeight);
  w->windowedWidth_ = width;
  w->windowedHeight_ = height;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                openWidth, openHeight, flags);
  if (!w->window_) {
    whyNot = std::string("no window (") + SDL_GetError() + ")";
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    whyNot = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    whyNot = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
             " is too old (3.3 needed)";
    return nullptr;
  }
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  try {
    w->textures_ = std::make_unique<gl::TextureLibrary>();
    w->scene_ = std::make_unique<gl::SceneRenderer>(*w->textures_);
    w->ui_ = std::make_unique<gl::UiRenderer>(gl::kDefaultFont, *w->textures_);
  } catch (const std::exception& e) {
    whyNot = e.what();
    return nullptr;
  }
  w->title_ = options.title;
  w->RefreshSize();
  return w;
}

std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& whyNot) { return SdlWindow::Open(options, whyNot); }

// Also runs for a half-opened window, hence the null checks. The context is made current so that
// the renderers can free their OpenGL objects; they go before the texture library they refer to,
// and the context goes before its window.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  ui_.reset();
  scene_.reset();
  textures_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  QuitSdlIfUnused();
}

void SdlWindow::Attach(Engine& engine) {
  engine_ = &engine;
  if (textures_) textures_->SetAssetsDir(engine.Config().assetsDir);
  pointer_ = &engine.Input().SetPointerSource(std::make_unique<SdlPointerSource>());
  engine.SetScreenSize(mapping_.pixelWidth, mapping_.pixelHeight);
  engine.Rendering().SetDrawing(true);
  engine.AddSystem(std::make_unique<FrameSystem>(*this));
  audio_ = &engine.AddSystem(std::make_unique<SdlAudio>(engine.Config().assetsDir));
}

// The engine's pointer source can be replaced, which may destroy ours, so pointer_ is compared
// with the current one before anyone uses it.
SdlPointerSource* SdlWindow::ActivePointer() const {
  return engine_ && engine_->Input().Source() == pointer_ ? pointer_ : nullptr;
}

void SdlWindow::RefreshSize() {
  SDL_GetWindowSize(window_, &mapping_.windowWidth, &mapping_.windowHeight);
  SDL_GL_GetDrawableSize(window_, &mapping_.pixelWidth, &mapping_.pixelHeight);
  // Sizes stay at 1 or more because PointerMapping divides by the window's size.
  mapping_.windowWidth = std::max(mapping_.windowWidth, 1);
  mapping_.windowHeight = std::max(mapping_.windowHeight, 1);
  mapping_.pixelWidth = std::max(mapping_.pixelWidth, 1);
  mapping_.pixelHeight = std::max(mapping_.pixelHeight, 1);
  if (engine_) engine_->SetScreenSize(mapping_.pixelWidth, mapping_.pixelHeight);
}

// The desktop mode's flag includes the bit of ordinary full screen, so either mode counts.
bool SdlWindow::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  // As at opening: the window itself is sized, so that it covers the screen, or gets its windowed size
  // back, also where no window manager handles the request.
  int width = windowedWidth_, height = windowedHeight_;
  if (fullscreen) {
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (DesktopSize(width, height)) {
      SDL_SetWindowPosition(window_, 0, 0);
      SDL_SetWindowSize(window_, width, height);
    }
  }
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
  if (!fullscreen) {
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  }
  RefreshSize();
}

void SdlWindow::UpdateSuspended() {
  const bool suspend = !focused_ || minimised_;
  if (suspend == suspended_) return;
  suspended_ = suspend;
  // A drag in progress ends, and so do held keys: their releases would happen where the window cannot
  // see them.
  if (suspend) {
    if (SdlPointerSource* p = ActivePointer()) p->ReleaseHeld();
    if (auto* keys = engine_ ? &engine_->Keyboard() : nullptr) keys->ReleaseAll();
  }
  if (audio_) audio_->SetPaused(suspend);
  if (engine_ && suspend) engine_->LoseFocus();
  if (engine_) engine_->SetPaused(suspend);
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (engine_) engine_->Quit();
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (engine_) engine_->Quit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        default: break;
      }
      // Runs after every window event, since several of them change the two flags it combines.
      UpdateSuspended();
      return;
    default:
      // Everything else is offered to the pointer, which ignores what does not concern it.
      if (SdlPointerSource* p = ActivePointer()) p->Handle(e, mapping_);
      return;
  }
}

void SdlWindow::HandleKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  if (down && !key.repeat) {
    // The game's own Escape (its pause menu) where it has one; else Escape quits.
    if (key.keysym.sym == SDLK_ESCAPE && engine_ && !engine_->Keyboard().EscapeHandled()) engine_->Quit();
    if (key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)))
      SetFullscreen(!Fullscreen());
  }
  if (key.repeat) return;  // the desktop's auto-repeat is no new press
  const std::optional<KeyCode> code = EngineKey(key.keysym.sym);
  auto* keys = engine_ ? &engine_->Keyboard() : nullptr;
  if (!code || !keys) return;
  if (down)
    keys->Press(*code);
  else
    keys->Release(*code);
}

void SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

// With a null event SDL leaves what arrived in the queue, for PumpEvents to handle. The time is
// cut to whole milliseconds: 0.25 waits up to 250, while anything under 0.001 returns at once.
void SdlWindow::WaitForEvents(double seconds) { SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000)); }

// One request is held at a time: another before the next frame replaces it. captureWritten_ stays
// false until DrawFrame has written the file.
void SdlWindow::CaptureNextFrame(std::filesystem::path file) {
  capture_ = std::move(file);
  captureWritten_ = false;
}

void SdlWindow::DrawFrame() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  const int w = mapping_.pixelWidth, h = mapping_.pixelHeight;
  const Camera* camera = engine_ ? engine_->Rendering().MainCamera() : nullptr;
  ui_->Collect();
  if (scene_->Draw(camera, w, h)) ui_->DrawWorld(*camera);
  // Nothing at all to show: the boot runs or the first level loads.
  if (!camera && !ui_->HasScreenItems())
    ui_->DrawLoading(w, h, title_, engine_ ? static_cast<float>(engine_->Now()) : 0.0f);
  else
    ui_->DrawScreen(w, h);
  std::vector<uint8_t> pixels;
  if (capture_) pixels = gl::ReadFramebuffer(w, h);  // before presenting: the back buffer is undefined after
  // Without vsync, real-time play waits here, as vsync would, so frames reach the screen at steady
  // intervals whatever each took to draw.
  const Clock::time_point drawn = Clock::now();
  if (!vsync_ && engine_ && !engine_->Config().fixedFrameTime) engine_->Pacer().WaitForNextFrame(engine_->TargetFrameRate());
  const Clock::time_point waited = Clock::now();
  SDL_GL_SwapWindow(window_);
  const Clock::time_point presented = Clock::now();
  using Ms = std::chrono::duration<double, std::milli>;
  drawCosts_.Add(Ms(drawn - started + (presented - waited)).count());
  if (firstFrame_) frameCosts_.Add(Ms(presented - lastFrame_ - (waited - drawn)).count());
  ++frames_;
  lastFrame_ = presented;
  if (!firstFrame_) firstFrame_ = lastFrame_;
  if (capture_) {
    std::string error;
    captureWritten_ = gl::WritePng(*capture_, w, h, pixels, error);
    if (!captureWritten_) Log::Error("screenshot: " + error);
    capture_.reset();
  }
}

}  // namespace platform::sdl
