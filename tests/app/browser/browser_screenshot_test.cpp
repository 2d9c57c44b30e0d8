#include "tests/app/window/ScreenshotFixture.h"

using namespace screenshot_test;

namespace {

// The browser build's picture in headless Chromium (WebGL 2 in SwiftShader) at a phone's size held
// upright and at the desktop's, checked as the desktop window's is. The phone's walk drags in the
// middle of its narrower screen.
TEST_F(YardScreenshotTest, InTheBrowserAtAPhonesSizeTheYardIsWhereTheModelPutsIt) {
  ShootInBrowser("Level1", 90, "input/walk_to_sale_phone.txt", 390, 844);
  if (IsSkipped() || HasFatalFailure()) return;
  // Upright, the camera stands back to frame the whole working area, so the stations are in view too.
  ExpectTheYardAsModelled();
}

TEST_F(YardScreenshotTest, InTheBrowserAtTheDesktopsSizeTheYardIsWhereTheModelPutsIt) {
  ShootInBrowser("Level1", 90, "input/walk_to_collector.txt", 1280, 720);
  if (IsSkipped() || HasFatalFailure()) return;
  ExpectTheYardAsModelled();
}

}  // namespace
