#include "tests/app/window/ScreenshotFixture.h"

using namespace screenshot_test;

namespace {

// The browser build's picture in headless Chromium (WebGL 2 in SwiftShader) at a phone's size held
// upright and at the desktop's, checked as the desktop window's is. The phone's walk drags in the
// middle of its narrower screen.
TEST_F(YardScreenshotTest, InTheBrowserAtAPhonesSizeTheYardIsWhereTheModelPutsIt) {
  ShootInBrowser("Level1", 90, "input/walk_to_sale_phone.txt", 390, 844);
  if (IsSkipped() || HasFatalFailure()) return;
  // Upright, the camera shows a narrow strip of the yard: the stations' row along its top.
  ExpectTheYardAsModelled(1);
}

TEST_F(YardScreenshotTest, InTheBrowserAtTheDesktopsSizeTheYardIsWhereTheModelPutsIt) {
  ShootInBrowser("Level1", 90, "input/walk_to_collector.txt", 1280, 720);
  if (IsSkipped() || HasFatalFailure()) return;
  ExpectTheYardAsModelled();
}

}  // namespace
