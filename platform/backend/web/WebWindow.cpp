#include "platform/backend/web/WebWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/em_asm.h>
#include <emscripten/html5.h>

#include "platform/backend/gl/Font.h"
#include "platform/backend/gl/Gl.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/gl/TextureLibrary.h"
#include "platform/backend/gl/UiRenderer.h"
#include "platform/backend/web/WebAudio.h"
#include "platform/backend/web/WebPointerSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/render/RenderSystem.h"

// The canvas's top-left corner in the page's client area: mouse moves and releases are heard on the
// whole window, so a drag that leaves the canvas still steers and ends.
EM_JS(void, hf_canvas_origin, (double* x, double* y), {
  const rect = document.querySelector('#canvas').getBoundingClientRect();
  HEAPF64[x >> 3] = rect.left;
  HEAPF64[y >> 3] = rect.top;
});

namespace platform::web {

namespace {

using Clock = std::chrono::steady_clock;

/// Draws the window's frame in phase 5, after late updates and the UI layout.
class FrameSystem final : public EngineSystem {
 public:
  explicit FrameSystem(WebWindow& window) : window_(window) {}
  void Render() override { window_.DrawFrame(); }

 private:
  WebWindow& window_;
};

/// The engine's key for a key's place on the keyboard (KeyboardEvent.code), if it has one.
std::optional<KeyCode> EngineKey(const char* code) {
  static constexpr struct {
    const char* code;
    KeyCode key;
  } kKeys[] = {{"KeyW", KeyCode::W},           {"KeyA", KeyCode::A},         {"KeyS", KeyCode::S},
               {"KeyD", KeyCode::D},           {"ArrowUp", KeyCode::UpArrow}, {"ArrowDown", KeyCode::DownArrow},
               {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow}, {"Space", KeyCode::Space},
               {"Enter", KeyCode::Return},     {"Escape", KeyCode::Escape},  {"F11", KeyCode::F11}};
  for (const auto& k : kKeys)
    if (std::strcmp(code, k.code) == 0) return k.key;
  return std::nullopt;
}

WebWindow& Of(void* user) { return *static_cast<WebWindow*>(user); }

EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Of(user).OnMouse(type, Vec2(static_cast<float>(e->clientX), static_cast<float>(e->clientY)), e->button);
  return EM_TRUE;
}

EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged)
      Of(user).OnTouch(type, t.identifier, Vec2(static_cast<float>(t.clientX), static_cast<float>(t.clientY)));
  }
  return EM_TRUE;  // no made-up mouse events after it, no scrolling or zooming
}

EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* user) {
  return Of(user).OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat, e->code) ? EM_TRUE : EM_FALSE;
}

EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* user) {
  Of(user).OnBlur();
  return EM_FALSE;
}

EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Of(user).OnVisibility(e->hidden);
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebWindow> WebWindow::Open(const WindowOptions& options, std::string& whyNot) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // As the desktop's context: opaque, a depth buffer, no multisampling (costly in a software renderer).
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  std::unique_ptr<WebWindow> w(new WebWindow());
  w->context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (w->context_ <= 0) {
    whyNot = "no WebGL 2 on the page's canvas (error " + std::to_string(w->context_) + ")";
    w->context_ = 0;
    return nullptr;
  }
  emscripten_webgl_make_context_current(w->context_);
  try {
    w->textures_ = std::make_unique<gl::TextureLibrary>();
    w->scene_ = std::make_unique<gl::SceneRenderer>(*w->textures_);
    w->ui_ = std::make_unique<gl::UiRenderer>(kPackedFont, *w->textures_);
  } catch (const std::exception& e) {
    whyNot = e.what();
    return nullptr;
  }
  w->title_ = options.title;
  w->waitForDrawing_ = !options.vsync;
  WebWindow* self = w.get();
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, Mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Mouse);
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, Touch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, Touch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, Touch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, Touch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Key);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, Blur);
  emscripten_set_visibilitychange_callback(self, EM_TRUE, Visibility);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) w->hidden_ = visibility.hidden;
  w->RefreshSize();
  // Granted only in answer to the player's touch or key: the request waits for the first one.
  if (options.fullscreen) emscripten_request_fullscreen(kCanvas, EM_TRUE);
  return w;
}

std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& whyNot) { return WebWindow::Open(options, whyNot); }

WebWindow::~WebWindow() {
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
  if (context_) emscripten_webgl_make_context_current(context_);
  ui_.reset();
  scene_.reset();
  textures_.reset();
  if (context_) emscripten_webgl_destroy_context(context_);
}

void WebWindow::Attach(Engine& engine) {
  engine_ = &engine;
  if (textures_) textures_->SetAssetsDir(engine.Config().assetsDir);
  pointer_ = &engine.Input().SetPointerSource(std::make_unique<WebPointerSource>());
  engine.SetScreenSize(mapping_.pixelWidth, mapping_.pixelHeight);
  engine.AddSystem(std::make_unique<FrameSystem>(*this));
  audio_ = &engine.AddSystem(std::make_unique<WebAudio>(engine.Config().assetsDir));
  if (hidden_) OnVisibility(true);
}

WebPointerSource* WebWindow::ActivePointer() const {
  return engine_ && engine_->Input().Source() == pointer_ ? pointer_ : nullptr;
}

void WebWindow::RefreshSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  double x = 0, y = 0;
  hf_canvas_origin(&x, &y);
  canvasOrigin_ = Vec2(static_cast<float>(x), static_cast<float>(y));
  mapping_.windowWidth = std::max(1, static_cast<int>(std::lround(cssWidth)));
  mapping_.windowHeight = std::max(1, static_cast<int>(std::lround(cssHeight)));
  if (width == mapping_.pixelWidth && height == mapping_.pixelHeight) return;
  emscripten_set_canvas_element_size(kCanvas, width, height);
  mapping_.pixelWidth = width;
  mapping_.pixelHeight = height;
  if (engine_) engine_->SetScreenSize(width, height);
}

void WebWindow::PumpEvents() { RefreshSize(); }

bool WebWindow::Fullscreen() const {
  EmscriptenFullscreenChangeEvent status;
  return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void WebWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  const EMSCRIPTEN_RESULT r = fullscreen ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
  if (r != EMSCRIPTEN_RESULT_SUCCESS && r != EMSCRIPTEN_RESULT_DEFERRED)
    Log::Warning("window: the browser refused full screen (" + std::to_string(r) + ")");
}

void WebWindow::OnMouse(int type, Vec2 client, int button) {
  WebPointerSource* p = ActivePointer();
  if (!p) return;
  const Vec2 at = client - canvasOrigin_;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
    p->MouseMove(at, mapping_);
  else if (button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN)
    p->MouseDown(at, mapping_);
  else if (button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP)
    p->MouseUp(at, mapping_);
}

void WebWindow::OnTouch(int type, long finger, Vec2 client) {
  WebPointerSource* p = ActivePointer();
  if (!p) return;
  const Vec2 at = client - canvasOrigin_;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
    p->TouchStart(finger, at, mapping_);
  else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
    p->TouchMove(finger, at, mapping_);
  else
    p->TouchEnd(finger, at, mapping_);
}

bool WebWindow::OnKey(bool down, bool repeat, const char* code) {
  const std::optional<KeyCode> key = EngineKey(code);
  // F11 stays the browser's own full screen; Escape is the game's key only (there is nothing to quit).
  if (!key || *key == KeyCode::F11) return false;
  if (repeat || !engine_) return true;  // the desktop's auto-repeat is no new press
  if (down)
    engine_->Keyboard().Press(*key);
  else
    engine_->Keyboard().Release(*key);
  return true;  // no scrolling the page with the arrows or space
}

void WebWindow::OnBlur() {
  // A drag in progress ends, and so do held keys: their releases would happen where the page cannot
  // see them.
  if (WebPointerSource* p = ActivePointer()) p->ReleaseHeld();
  if (engine_) engine_->Keyboard().ReleaseAll();
}

void WebWindow::OnVisibility(bool hidden) {
  if (hidden) OnBlur();
  hidden_ = hidden;
  if (audio_) audio_->SetPaused(hidden);
  // Pausing saves: a phone's player leaves a page by hiding it, and may never come back.
  if (engine_) engine_->SetPaused(hidden);
  if (engine_ && !hidden) engine_->Pacer().Restart();  // the time away is not game time
}

void WebWindow::CaptureNextFrame(std::filesystem::path file) {
  capture_ = std::move(file);
  captureWritten_ = false;
}

void WebWindow::DrawFrame() {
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
  if (waitForDrawing_ && !capture_) {
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // returns once the frame is drawn
  }
  if (capture_) {
    std::string error;
    captureWritten_ = gl::WritePng(*capture_, w, h, gl::ReadFramebuffer(w, h), error);
    if (!captureWritten_) Log::Error("screenshot: " + error);
    capture_.reset();
  }
  // The browser presents the frame when this frame's callback returns; what is measured is issuing
  // it (the GPU process draws it meanwhile), and the whole frame from one to the next, which the
  // display's refresh paces as vsync does on the desktop.
  const Clock::time_point drawn = Clock::now();
  using Ms = std::chrono::duration<double, std::milli>;
  drawCosts_.Add(Ms(drawn - started).count());
  if (firstFrame_) frameCosts_.Add(Ms(drawn - lastFrame_).count());
  ++frames_;
  lastFrame_ = drawn;
  // For tools and tests: frames drawn, and when the first was (milliseconds since the page began loading).
  EM_ASM({ Module.framesDrawn = $0; }, static_cast<double>(frames_));
  if (!firstFrame_) {
    firstFrame_ = lastFrame_;
    EM_ASM(Module.firstFrameMs = performance.now());
  }
}

}  // namespace platform::web
