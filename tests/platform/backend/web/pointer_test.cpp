#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/web/WebPointerSource.h"

using namespace platform;
using platform::web::WebPointerSource;

namespace {

/// What the source hands the input system, as "down 100.5,669.5" lines.
std::vector<std::string> Polled(WebPointerSource& source) {
  std::vector<PointerEvent> events;
  source.Poll(0, events);
  std::vector<std::string> lines;
  for (const PointerEvent& e : events) {
    const char* kind = e.kind == PointerEvent::Kind::Down ? "down" : e.kind == PointerEvent::Kind::Up ? "up" : "move";
    char text[64];
    std::snprintf(text, sizeof text, "%s %g,%g", kind, e.position.x, e.position.y);
    lines.push_back(text);
  }
  return lines;
}

using Lines = std::vector<std::string>;

// A phone's page: 390 x 844 CSS pixels drawn at a device pixel ratio of 2.
const PointerMapping kPhone{390, 844, 780, 1688};

TEST(WebPointerTest, CssPixelsFromTheTopLeftBecomeDevicePixelsFromTheBottomLeft) {
  WebPointerSource source;
  source.TouchStart(7, {0, 0}, kPhone);
  source.TouchMove(7, {100, 50}, kPhone);
  source.TouchEnd(7, {389, 843}, kPhone);
  EXPECT_EQ(Polled(source), (Lines{"down 1,1687", "move 201,1587", "up 779,1"}));
}

TEST(WebPointerTest, TheFirstFingerOwnsThePointerAndTheMouseWaitsForIt) {
  WebPointerSource source;
  source.TouchStart(1, {10, 10}, kPhone);
  source.TouchStart(2, {300, 300}, kPhone);  // a second finger: ignored, also when it moves and lifts
  source.TouchMove(2, {310, 310}, kPhone);
  source.MouseDown({200, 200}, kPhone);  // the mouse meanwhile
  source.MouseMove({210, 210}, kPhone);
  source.TouchEnd(2, {310, 310}, kPhone);
  EXPECT_TRUE(source.Held());
  source.TouchMove(1, {20, 10}, kPhone);
  source.TouchEnd(1, {20, 10}, kPhone);
  EXPECT_FALSE(source.Held());
  source.TouchStart(2, {50, 50}, kPhone);  // now the pointer is free again
  EXPECT_EQ(Polled(source), (Lines{"down 21,1667", "move 41,1667", "up 41,1667", "down 101,1587"}));
}

TEST(WebPointerTest, MovesBetweenFramesCollapseAndALostReleaseOnlyMoves) {
  WebPointerSource source;
  source.MouseMove({1, 1}, kPhone);
  source.MouseMove({2, 2}, kPhone);
  source.MouseDown({3, 3}, kPhone);
  source.MouseDown({4, 4}, kPhone);  // its release happened off the page
  source.MouseUp({5, 5}, kPhone);
  source.MouseUp({6, 6}, kPhone);  // nothing held: nothing to release
  EXPECT_EQ(Polled(source), (Lines{"move 5,1683", "down 7,1681", "move 9,1679", "up 11,1677"}));
}

TEST(WebPointerTest, LosingTheHeldPointerReleasesItWhereItWas) {
  WebPointerSource source;
  source.TouchStart(3, {100, 100}, kPhone);
  source.TouchMove(3, {120, 100}, kPhone);
  source.ReleaseHeld();
  source.ReleaseHeld();
  source.TouchEnd(3, {130, 100}, kPhone);  // the finger that was let go of lifts later: nothing more
  EXPECT_EQ(Polled(source), (Lines{"down 201,1487", "move 241,1487", "up 241,1487"}));
}

}  // namespace
