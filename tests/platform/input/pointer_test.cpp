/*
 * Drives the engine frame by frame with scripted or code-driven pointer events and checks which
 * flags, position and press number each frame shows. A script is parsed into timed events, a
 * source made from it is installed in the input system, and each step then takes the events that
 * have come due. The tests of the parser alone need no engine and look at the parsed events or at
 * the text of the error.
 */
#include <gtest/gtest.h>

#include "platform/data/DataError.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerScript.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// One frame's pointer flags as letters: d(own), h(eld), u(p); "." when idle.
std::string Flags(const PointerState& p) {
  std::string s;
  if (p.down) s += 'd';
  if (p.held) s += 'h';
  if (p.up) s += 'u';
  return s.empty() ? "." : s;
}

class PointerTest : public EngineFixture {
 protected:
  InputSystem& input() { return engine().Input(); }

  // Installs a fresh source and steps the given number of frames, returning the flags seen after
  // each. The source stays installed, so a test can go on stepping through the rest of the script.
  std::vector<std::string> Run(const std::string& script, int frames) {
    input().SetPointerSource(std::make_unique<ScriptedPointerSource>(PointerScript::Parse(script, "test.txt")));
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      Step();
      seen.push_back(Flags(input().Pointer()));
    }
    return seen;
  }
};

struct ScriptCase {
  const char* name;
  const char* script;
  std::vector<std::string> frames;  // at 60 frames a second: frame k samples at k/60 s
};

TEST_F(PointerTest, ScriptsGiveDownHeldAndUpInTheRightFrames) {
  // The first frame samples at 1/60 s, so the first entry of a list belongs to k = 1. In the
  // fourth case the release at 0.03 falls in frame 2 (0.0333 s); the press at 0.031 is due there
  // too but is held back to frame 3, and the release at 0.06 falls in frame 4.
  const ScriptCase cases[] = {
      {"press, drag, release", "0 down 100 200\n0.05 move 120 200\n0.1 up 130 210\n",
       {"dh", "h", "h", "h", "h", "u", "."}},
      {"an event on a frame boundary lands in that frame", "0.0333333 down 1 1\n0.05 up 1 1\n", {".", "dh", "u", "."}},
      {"press and release within one frame", "0.001 down 10 10\n0.002 up 10 10\n", {"dhu", "."}},
      {"a press after a release in one frame waits a frame", "0 down 1 1\n0.03 up 1 1\n0.031 down 2 2\n0.06 up 2 2\n",
       {"dh", "u", "dh", "u", "."}},
      {"a release without a press and a second press only move", "0 up 5 5\n0 down 1 1\n0.02 down 2 2\n0.04 up 3 3\n",
       {"dh", "h", "u", "."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.script, static_cast<int>(c.frames.size())), c.frames);
  }
}

TEST_F(PointerTest, AnEventExactlyOnAFrameBoundaryLandsInThatFrame) {
  // Both 0.125 and 0.25 are exact in binary, so the two steps add up to the event's time with no
  // rounding.
  input().SetPointerSource(std::make_unique<ScriptedPointerSource>(PointerScript::Parse("0.25 down 1 1\n", "test.txt")));
  engine().Step(0.125f);
  EXPECT_FALSE(input().Pointer().down);
  engine().Step(0.125f);  // the frame's time is exactly the event's
  EXPECT_TRUE(input().Pointer().down);
}

TEST_F(PointerTest, PositionFollowsTheLastEventAndStaysAfterRelease) {
  Run("0 down 100 200\n0.05 move 120 200\n0.1 up 130 210\n", 3);
  EXPECT_EQ(Input::PointerPosition(), Vec2(120, 200));
  EXPECT_TRUE(Input::PointerHeld());
  Step(3);
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vec2(130, 210));
  Step();
  EXPECT_EQ(Input::PointerPosition(), Vec2(130, 210));
}

TEST_F(PointerTest, EachPressHasTheNextNumberAndARepeatedDownIsNoNewPress) {
  EXPECT_EQ(Input::PointerPress(), 0u);
  Run("0 down 1 1\n0.03 up 1 1\n0.031 down 2 2\n0.04 down 3 3\n0.1 up 2 2\n", 1);
  EXPECT_EQ(Input::PointerPress(), 1u);
  // This reaches frame 3 at 0.05 s: the second press, held back from frame 2, counts as number 2,
  // while the down at 0.04 comes with the pointer already held and adds nothing.
  Step(2);
  EXPECT_EQ(Input::PointerPress(), 2u);
  Step(5);
  EXPECT_EQ(Input::PointerPress(), 2u) << "the number stays after the release";
}

TEST_F(PointerTest, ScriptTimesCountFromWhenTheSourceIsInstalled) {
  Step(30);
  // Half a second has already passed. Counted from the engine's start, both events would be due in
  // the first frame.
  EXPECT_EQ(Run("0 down 1 1\n0.05 up 1 1\n", 4), (std::vector<std::string>{"dh", "h", "u", "."}));
}

TEST_F(PointerTest, CodeDrivenPointerIsSeenInTheNextFrame) {
  auto& pointer = input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  pointer.Press({10, 20});
  // The press waits in the source until a step samples it.
  EXPECT_FALSE(Input::PointerDown());
  Step();
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
  pointer.MoveTo({30, 40});
  Step();
  EXPECT_EQ(Flags(input().Pointer()), "h");
  pointer.Release();
  Step();
  EXPECT_EQ(Flags(input().Pointer()), "u");
  // Release gives no position, so the last MoveTo still holds.
  EXPECT_EQ(Input::PointerPosition(), Vec2(30, 40));
}

TEST(PointerScriptTest, CommentsAndBlankLinesAreSkipped) {
  const auto events = PointerScript::Parse("# a tap\n\n0.5 down 1.5 2   # finger\n  0.75 up 1.5 2\n", "s.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_DOUBLE_EQ(events[0].time, 0.5);
  EXPECT_EQ(events[0].event.kind, PointerEvent::Kind::Down);
  EXPECT_EQ(events[0].event.position, Vec2(1.5f, 2));
  EXPECT_EQ(events[1].event.kind, PointerEvent::Kind::Up);
}

TEST(PointerScriptTest, MalformedLinesAreRefusedWithTheirLine) {
  // Each fragment needs to be only part of the message, which is why some leave out the file name.
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"0.1 press 1 2", "s.txt: line 1: unknown event \"press\""},
      {"0.2 down 1 2\n0.1 up 1 2", "s.txt: line 2: times must not decrease"},
      {"soon down 1 2", "line 1: expected a time"},
      {"-1 down 1 2", "line 1: the time must be"},
      {"0 down 1", "line 1: expected the pointer position"},
      {"0 down 1 2 3", "line 1: unexpected \"3\""},
      {"0\n", "line 1: expected down, move or up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      PointerScript::Parse(c.text, "s.txt");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
