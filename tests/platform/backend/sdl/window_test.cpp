/*
 * Opens a real SDL window, attaches it to the fixture's engine and checks what passes between
 * them: size, pointer, keys, focus, closing and full screen. Events come either through SDL's own
 * queue with PumpEvents or straight into HandleEvent. The tests look at pointer and key state
 * after a Step, but at pause, quit and full screen right after the event.
 */
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/GameObject.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using platform::sdl::SdlWindow;
using testing_support::EngineFixture;

namespace fs = std::filesystem;

namespace {

/// Counts the pause and resume hooks the engine sends.
class PauseProbe final : public Component {
 public:
  // One entry per call, so a repeated or missing hook shows up and not just the last state.
  std::vector<bool> pauses;
  void OnPause(bool paused) override { pauses.push_back(paused); }
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

/// A real window on Xvfb attached to a headless-configured engine.
class SdlWindowTest : public EngineFixture {
 protected:
  void OpenAndAttach() {
    std::string whyNot;
    window = SdlWindow::Open({}, whyNot);
    // ASSERT_NE returns from this helper only, not from the test that called it, so the tests ask
    // HasFatalFailure before they touch the window.
    ASSERT_NE(window, nullptr) << whyNot;
    window->Attach(engine());
  }
  std::unique_ptr<SdlWindow> window;  // outlives the engine, which the fixture ends in TearDown
};

TEST_F(SdlWindowTest, TheWindowIsTheScreenAndThePointerAndDrawsEveryFrame) {
  RUN_ON_XVFB();
  OpenAndAttach();
  ASSERT_FALSE(HasFatalFailure());
  InputSystem* input = &engine().Input();
  EXPECT_EQ(Screen::Width(), window->PixelWidth());
  EXPECT_EQ(Screen::Height(), window->PixelHeight());
  EXPECT_EQ(window->PixelWidth(), 1280);

  // Through SDL's own queue, as the desktop delivers a click, once the events of the window's
  // appearance (the pointer entering it) are through.
  for (int i = 0; i < 10; ++i) {
    window->WaitForEvents(0.01);
    window->PumpEvents();
  }
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  // The window is found through the GL context that is current on this thread, and the event has
  // to carry its id as a real click would.
  press.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  press.button.x = 200;
  press.button.y = 100;
  SDL_PushEvent(&press);
  window->PumpEvents();
  Step(3);
  EXPECT_TRUE(input->Pointer().held);
  // SDL counts y down from the top, the engine up from the bottom, and the position is the centre
  // of the pixel: x is 200 + 0.5, and in a window 720 high y is 720 - 100 - 0.5 = 619.5.
  EXPECT_EQ(input->Pointer().position, Vec2(200.5f, 619.5f));
  EXPECT_EQ(window->FramesDrawn(), 3u);
  EXPECT_TRUE(window->FirstFrameTime().has_value());

  // A resize reaches the screen size, and the mapping follows it.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 600);
  // The desktop answers a resize in its own time, so this polls; the bound of 100 turns makes a
  // resize that never comes fail below instead of hanging.
  for (int i = 0; i < 100 && window->PixelWidth() != 800; ++i) {
    window->WaitForEvents(0.01);
    window->PumpEvents();
  }
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  Step();
  // Waiting and pumping draw nothing: the three frames from before and this one step make 4.
  EXPECT_EQ(window->FramesDrawn(), 4u);
}

TEST_F(SdlWindowTest, LosingFocusOrBeingMinimisedPausesAndEscapeOrClosingQuits) {
  RUN_ON_XVFB();
  OpenAndAttach();
  ASSERT_FALSE(HasFatalFailure());
  auto* probe = Create("Probe")->AddComponent<PauseProbe>();
  InputSystem* input = &engine().Input();

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  window->HandleEvent(press);
  Step();
  ASSERT_TRUE(input->Pointer().held);

  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(window->Suspended());
  EXPECT_TRUE(engine().Paused());
  Step();
  EXPECT_TRUE(input->Pointer().up) << "a drag ends when the window loses focus";
  // Two separate reasons now hold the engine paused, and regaining the focus takes away only one
  // of them.
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(engine().Paused()) << "still minimised";
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(window->Suspended());
  EXPECT_FALSE(engine().Paused());
  // Minimising an engine that was already paused sent no second hook, so there is one true and one
  // false.
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  window->HandleEvent(escape);
  EXPECT_TRUE(engine().QuitRequested());

  // A new engine on the same window: closing the window quits it too.
  Restart();
  window->Attach(engine());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(engine().QuitRequested());
}

SDL_Event Key(SDL_EventType type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union whose members all begin with the type, so this writes the same value to
  // the same place; the scancode stays 0 and only the keycode tells the key.
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST_F(SdlWindowTest, KeysReachTheKeyboardAndF11OrAltEnterTogglesFullScreen) {
  RUN_ON_XVFB();
  OpenAndAttach();
  ASSERT_FALSE(HasFatalFailure());
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_w));
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));
  Step();
  EXPECT_TRUE(Keyboard::Held(KeyCode::W));
  EXPECT_TRUE(Keyboard::Held(KeyCode::LeftArrow));
  window->HandleEvent(Key(SDL_KEYUP, SDLK_w));
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_w, KMOD_NONE, true));  // the desktop's auto-repeat
  Step();
  // The repeat came after the release, so taking it for a new press would have left W held.
  EXPECT_FALSE(Keyboard::Held(KeyCode::W));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Step();
  EXPECT_FALSE(Keyboard::Held(KeyCode::LeftArrow)) << "keys are let go with the focus";
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

  EXPECT_FALSE(window->Fullscreen());
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_TRUE(window->Fullscreen());
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, true));  // held down: no second toggle
  EXPECT_TRUE(window->Fullscreen());
  // Alt and Enter leave the full screen that F11 entered, so both work on the same state.
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(window->Fullscreen());
  window->HandleEvent(Key(SDL_KEYDOWN, SDLK_RETURN));
  EXPECT_FALSE(window->Fullscreen()) << "Enter alone is no toggle";
  EXPECT_FALSE(engine().QuitRequested());
}

}  // namespace
