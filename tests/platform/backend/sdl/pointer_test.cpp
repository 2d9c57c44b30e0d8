/*
 * Checks the path from SDL mouse and touch events to the engine's pointer and on to UI buttons.
 * Events are built by hand and fed to the pointer source with a window mapping; they queue there
 * until the next step, which turns them into that frame's down, held, up and position. The tests
 * cover the conversion to screen pixels, which finger or mouse owns the pointer, and several
 * events falling within one frame. Feeding alone changes nothing a test can see, so each check
 * comes after a step.
 */
#include <gtest/gtest.h>

#include <deque>

#include "platform/backend/sdl/SdlPointerSource.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using platform::sdl::PointerMapping;
using platform::sdl::SdlPointerSource;
using testing_support::EngineFixture;

namespace {

// The event starts zeroed and only the fields used here are filled in. The device number 0 stands
// for an ordinary mouse, as opposed to the one SDL gives to events it makes from touches.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// SDL reports fingers as fractions of the window from its top-left corner, not in points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

/// SDL's events, made up as a mouse and fingers would send them, through the window's pointer source
/// into a headless engine's input and UI.
class SdlPointerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    input = &engine().Input();
    // The input system takes ownership and returns the source, which the tests need in order to
    // feed it.
    source = &input->SetPointerSource(std::make_unique<SdlPointerSource>());
  }
  // Uses the mapping as it is at that moment, so a test can change it between events.
  void Feed(const SDL_Event& e) { source->Handle(e, mapping); }
  /// A button covering the screen rectangle from `min` (pixels, bottom-left origin) of `size`.
  int* AddButton(GameObject& canvas, const char* name, Vec2 min, Vec2 size) {
    GameObject* o = Create(name, &canvas.transform());
    o->AddComponent<Image>();
    auto& rect = RectTransform::Of(*o);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(min);
    // The listener keeps this pointer, so the counter must never move in memory.
    int* clicks = &clicks_.emplace_back(0);
    o->AddComponent<Button>()->OnClick().AddListener([clicks] { ++*clicks; });
    return clicks;
  }

  InputSystem* input = nullptr;
  SdlPointerSource* source = nullptr;
  // Window size in points, then screen size in pixels; the two differ on high-density displays.
  PointerMapping mapping{1280, 720, 1280, 720};
  // A deque, because adding at its end leaves earlier elements where they are. A vector could move
  // them and leave earlier listeners with dangling pointers.
  std::deque<int> clicks_;
};

TEST_F(SdlPointerTest, AClickNearTheTopLeftOfTheWindowReachesTheButtonNearTheTopLeftOfTheScreen) {
  GameObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  // SDL counts rows from the top, the UI from the bottom: a click 50 points below the window's top
  // edge is 669.5 pixels above the screen's bottom. The mirrored button catches a missing flip.
  int* top = AddButton(*canvas, "Top", {90, 660}, {20, 20});
  // Covers rows 40 to 60, where the click would land at 50.5 if rows were not flipped.
  int* mirrored = AddButton(*canvas, "Mirrored", {90, 40}, {20, 20});
  Step();
  Feed(MouseButton(true, 100, 50));
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vec2(100.5f, 669.5f));
  // The release comes in a later frame than the press, and the click is expected only after it.
  Feed(MouseButton(false, 100, 50));
  Step();
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_EQ(*top, 1);
  EXPECT_EQ(*mirrored, 0);
}

// A mouse position means the middle of a point, so half a point is added before scaling: with two
// pixels per point, (50 + 0.5) * 2 = 101 across and 720 - (25 + 0.5) * 2 = 669 up. Finger
// fractions get no half: 0.25 * 1280 = 320 and (1 - 0.75) * 720 = 180.
TEST_F(SdlPointerTest, WindowPointsAndTouchFractionsMapToScreenPixels) {
  const struct {
    const char* what;
    PointerMapping mapping;
    SDL_Event press;
    Vec2 expected;
  } cases[] = {
      {"mouse, one pixel per point", {1280, 720, 1280, 720}, MouseButton(true, 100, 50), {100.5f, 669.5f}},
      {"mouse, top-left pixel", {1280, 720, 1280, 720}, MouseButton(true, 0, 0), {0.5f, 719.5f}},
      {"mouse, bottom-right pixel", {1280, 720, 1280, 720}, MouseButton(true, 1279, 719), {1279.5f, 0.5f}},
      {"mouse, two pixels per point", {640, 360, 1280, 720}, MouseButton(true, 50, 25), {101, 669}},
      {"mouse, resized window", {800, 600, 800, 600}, MouseButton(true, 400, 100), {400.5f, 499.5f}},
      {"finger", {1280, 720, 1280, 720}, Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), {320, 180}},
      {"finger, two pixels per point", {640, 360, 1280, 720}, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), {640, 360}},
  };
  for (const auto& c : cases) {
    mapping = c.mapping;
    Feed(c.press);
    Step();
    EXPECT_TRUE(Input::PointerDown()) << c.what;
    EXPECT_EQ(Input::PointerPosition(), c.expected) << c.what;
    // Copying the press keeps the same button or finger and the same place. Without the release
    // the pointer would still be held, and the next case could not show a new press.
    SDL_Event release = c.press;
    release.type = c.press.type == SDL_FINGERDOWN ? SDL_FINGERUP : SDL_MOUSEBUTTONUP;
    Feed(release);
    Step();
    EXPECT_TRUE(Input::PointerUp()) << c.what;
  }
}

TEST_F(SdlPointerTest, TheFirstFingerOwnsThePointerUntilItLiftsAndMadeUpMouseEventsAreIgnored) {
  // The device number SDL puts on mouse events that it makes up from touches.
  const Uint32 touchMouse = SDL_TOUCH_MOUSEID;
  // The events that arrive before one step, and the pointer state expected after it.
  struct Frame {
    std::vector<SDL_Event> events;
    bool down, held, up;
    Vec2 position;
  };
  // The frames follow on from each other. Finger 1 holds the pointer through the first five, so
  // finger 2 and even a real mouse motion leave the position alone. Its lift still moves the
  // pointer, to (0.6 * 1280, 0.75 * 720) = (768, 540). Only then does the mouse get through,
  // ending at (12.5, 720 - 700.5).
  const Frame frames[] = {
      {{Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseButton(true, 640, 360, SDL_BUTTON_LEFT, touchMouse)}, true, true, false, {640, 360}},
      // A second finger, its mouse echo and the right mouse button change nothing.
      {{Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), MouseMotion(10, 10, touchMouse), MouseButton(true, 5, 5, SDL_BUTTON_RIGHT)},
       false, true, false, {640, 360}},
      {{Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f), Finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f)}, false, true, false, {768, 360}},
      {{Finger(SDL_FINGERUP, 2, 0.2f, 0.2f), MouseMotion(3, 3)}, false, true, false, {768, 360}},
      {{Finger(SDL_FINGERUP, 1, 0.6f, 0.25f)}, false, false, true, {768, 540}},
      // Free again: the mouse moves and presses it.
      {{MouseMotion(10, 710), MouseButton(true, 12, 700)}, true, true, false, {12.5f, 19.5f}},
  };
  int n = 0;
  for (const Frame& f : frames) {
    for (const SDL_Event& e : f.events) Feed(e);
    Step();
    const PointerState& p = input->Pointer();
    EXPECT_EQ(p.down, f.down) << "frame " << n;
    EXPECT_EQ(p.held, f.held) << "frame " << n;
    EXPECT_EQ(p.up, f.up) << "frame " << n;
    EXPECT_EQ(p.position, f.position) << "frame " << n;
    ++n;
  }
}

TEST_F(SdlPointerTest, ManyMotionsBetweenFramesKeepThePressAndTheLastPosition) {
  Feed(MouseButton(true, 10, 10));
  // The 389 motions must not push the press out or be spread over later frames.
  for (int x = 11; x < 400; ++x) Feed(MouseMotion(x, 10));
  Feed(MouseButton(false, 399, 20));
  Feed(MouseButton(true, 500, 20));  // a second press in the same frame waits for the next
  Step();
  // A press and its release within one frame are both reported, so a quick click is not lost.
  EXPECT_TRUE(input->Pointer().down && input->Pointer().up);
  // The place of the release, not that of the waiting press: 720 - 20.5 = 699.5.
  EXPECT_EQ(input->Pointer().position, Vec2(399.5f, 699.5f));
  // No new events were fed, so this press can only be the one kept back from the frame before.
  Step();
  EXPECT_TRUE(input->Pointer().down);
  EXPECT_EQ(input->Pointer().position, Vec2(500.5f, 699.5f));
  // Ends the hold without any event from SDL; the release still arrives through the next step like
  // a normal one.
  source->ReleaseHeld();  // as when the window loses focus mid-drag
  Step();
  EXPECT_TRUE(input->Pointer().up);
  EXPECT_FALSE(source->Held());
}

}  // namespace
