/*
 * Queues key presses and releases on the engine's keyboard system, steps frames, and reads the
 * result through the static Keyboard queries. A queued change becomes visible when a step samples
 * it, and down and up then last for that one frame. Each test therefore alternates between
 * queueing, stepping and comparing the flags.
 */
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// A key's flags in the current frame as letters: d(own), h(eld), u(p); "." when up.
std::string Flags(KeyCode key) {
  std::string s;
  if (Keyboard::Down(key)) s += 'd';
  if (Keyboard::Held(key)) s += 'h';
  if (Keyboard::Up(key)) s += 'u';
  return s.empty() ? "." : s;
}

class KeyboardTest : public EngineFixture {
 protected:
  KeyboardSystem& keys() { return engine().Keyboard(); }
};

TEST_F(KeyboardTest, QueuedChangesAreSeenInTheNextFrameAndNoTransitionIsLost) {
  EXPECT_EQ(Flags(KeyCode::W), ".");
  keys().Press(KeyCode::W);
  EXPECT_EQ(Flags(KeyCode::W), ".") << "not before the next frame's sample";
  Step();
  EXPECT_EQ(Flags(KeyCode::W), "dh");
  keys().Press(KeyCode::W);  // a repeat while held
  Step();
  EXPECT_EQ(Flags(KeyCode::W), "h");
  keys().Release(KeyCode::W);
  Step();
  EXPECT_EQ(Flags(KeyCode::W), "u");
  Step();
  EXPECT_EQ(Flags(KeyCode::W), ".");

  keys().Press(KeyCode::A);  // a tap inside one frame
  keys().Release(KeyCode::A);
  Step();
  // Press and release reach the same sample, so held is reported as well although the key is
  // already up again.
  EXPECT_EQ(Flags(KeyCode::A), "dhu");
  EXPECT_EQ(Flags(KeyCode::D), ".");
}

TEST_F(KeyboardTest, ReleasingAllLetsGoOfHeldAndJustPressedKeys) {
  keys().Press(KeyCode::LeftArrow);
  Step();
  keys().Press(KeyCode::UpArrow);
  // The UpArrow press is still in the queue at this point and must survive: it shows as a whole
  // tap, while LeftArrow, held since the frame before, only goes up.
  keys().ReleaseAll();
  Step();
  EXPECT_EQ(Flags(KeyCode::LeftArrow), "u");
  EXPECT_EQ(Flags(KeyCode::UpArrow), "dhu");
  Step();
  EXPECT_EQ(Flags(KeyCode::UpArrow), ".");
}

}  // namespace
