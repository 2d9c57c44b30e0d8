#include <gtest/gtest.h>

#include "tests/app/window/Picture.h"
#include "tests/support/WindowTestSupport.h"
#include "tests/support/EngineFixture.h"

using testing_support::TempDir;
using window_test::Quote;

namespace {

int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at) n += at == 0 || text[at - 1] == '\n';
  return n;
}

/// The executable where no window can open: one line says why, and the run goes on headless.
TEST(WindowFallbackTest, WithoutADisplayTheGameSaysSoInOneLineAndRunsHeadless) {
  TempDir dir;
  const std::string game = Quote(HF_GAME_EXE) + " --scene Level1 --frames 5 --data-dir " + Quote(dir.Path());
  const struct {
    const char* what;
    std::string command;
    int exitCode;
    int notes;  // lines saying why there is no window
    const char* says;
  } cases[] = {
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY " + game, 0, 1, "no display"},
      {"a display that does not answer", "env -u WAYLAND_DISPLAY DISPLAY=:4097 " + game, 0, 1, "no display"},
      {"headless asked for", "env DISPLAY=:4097 " + game + " --headless", 0, 0, "running headless for 5 frames"},
      {"a screenshot without a window", "env -u DISPLAY -u WAYLAND_DISPLAY " + game + " --screenshot " + Quote(dir.Path() / "x.png"),
       5, 1, "no screenshot"},
  };
  for (const auto& c : cases) {
    const auto run = window_test::RunCommand(window_test::WithoutLeakCheck(c.command));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    EXPECT_EQ(CountLines(run.output, "note: "), c.notes) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find("done: 5 frames"), std::string::npos) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output.find("window:"), std::string::npos) << c.what << "\n" << run.output;
  }
}

/// Xvfb has no vsync: real-time play is paced by the engine, never faster than the target (60 frames
/// per second when the game sets none). Only the cap is checked: a loaded machine may draw fewer.
TEST(WindowPacingTest, WithoutVsyncPlayIsCappedAtTheTargetFrameRate) {
  if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
  TempDir dir;
  const auto run = window_test::RunUnderXvfb(Quote(HF_GAME_EXE) + " --scene Level1 --seconds 1 --no-vsync --data-dir " +
                                             Quote(dir.Path()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::size_t at = run.output.find("frames drawn in");
  ASSERT_NE(at, std::string::npos) << run.output;
  const long frames = std::stol(run.output.substr(run.output.rfind("window: ", at) + 8));
  EXPECT_LE(frames, 62) << run.output;  // one second of play at 60 frames per second, and the first
  EXPECT_GT(frames, 5) << run.output;
}

/// A data file that does not load in the window: the error shows on the screen, and the run fails.
TEST(WindowErrorTest, ABrokenSceneShowsItsErrorOnTheScreenAndAPictureThatCannotBeWrittenFails) {
  if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
  TempDir dir;
  const auto assets = dir.Path() / "assets";
  std::filesystem::copy(std::filesystem::path(HF_SOURCE_DIR) / "assets", assets, std::filesystem::copy_options::recursive);
  std::filesystem::remove(assets / "scenes/Level1.json");  // the boot scene goes on to load it
  const auto png = dir.Path() / "error.png";
  const auto run = window_test::RunUnderXvfb(Quote(HF_GAME_EXE) + " --assets " + Quote(assets) + " --seconds 2 --data-dir " +
                                             Quote(dir.Path() / "data") + " --screenshot " + Quote(png));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("error: scene load failed: " + (assets / "scenes/Level1.json").string()), std::string::npos)
      << run.output;
  window_test::Picture picture;
  ASSERT_TRUE(picture.Load(png)) << run.output;
  // A dark screen with light lines of text on its left, where the game's sky and ground would be.
  int light = 0, dark = 0;
  for (int y = 0; y < picture.Height(); y += 2)
    for (int x = 0; x < picture.Width() / 2; x += 2) {
      const float v = picture.At({static_cast<float>(x), static_cast<float>(y)}).x;
      light += v > 0.7f;
      dark += v < 0.15f;
    }
  EXPECT_GT(light, 300) << "no text";
  EXPECT_GT(dark, 0.8 * picture.Height() * picture.Width() / 8) << "no error screen";

  // A picture that cannot be written is a failure of its own.
  std::filesystem::create_directories(dir.Path() / "data");
  const auto unwritable = window_test::RunUnderXvfb(Quote(HF_GAME_EXE) + " --scene Level1 --frames 3 --data-dir " +
                                                    Quote(dir.Path() / "data") + " --screenshot " + Quote(png / "x.png"));
  EXPECT_EQ(unwritable.exitCode, 5) << unwritable.output;
}

/// The window's size: the first window fits the screen it opens on; --resolution and --fullscreen.
TEST(WindowSizeTest, TheFirstWindowFitsTheScreenAndTheSizeFlagsAreHonoured) {
  if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
  TempDir dir;
  const std::string game = Quote(HF_GAME_EXE) + " --scene Level1 --frames 3 --data-dir " + Quote(dir.Path());
  const struct {
    const char* screen;
    std::string flags;
    const char* window;
  } cases[] = {
      {"1280x720", "", "window: 1280x720 pixels, vsync"},
      {"800x600", "", "window: 720x405 pixels, vsync"},  // 16:9 inside the screen, with a margin
      {"800x600", " --resolution 640x360", "window: 640x360 pixels, vsync"},
      {"800x600", " --fullscreen", "window: 800x600 pixels, full screen, vsync"},
  };
  for (const auto& c : cases) {
    const auto run = window_test::RunUnderXvfb(game + c.flags, c.screen);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.window), std::string::npos) << c.screen << c.flags << "\n" << run.output;
  }
}

/// Full screen on a screen without a window manager draws the whole screen, not the windowed size in
/// one corner: no corner of the picture is left black.
TEST(WindowSizeTest, FullScreenWithoutAWindowManagerDrawsEveryCorner) {
  if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
  TempDir dir;
  const auto png = dir.Path() / "full.png";
  const auto run = window_test::RunUnderXvfb(Quote(HF_GAME_EXE) + " --scene Level1 --frames 3 --fullscreen --data-dir " +
                                                 Quote(dir.Path() / "data") + " --screenshot " + Quote(png),
                                             "1600x900");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  window_test::Picture picture;
  ASSERT_TRUE(picture.Load(png));
  ASSERT_EQ(picture.Width(), 1600);
  ASSERT_EQ(picture.Height(), 900);
  for (const platform::Vec2 corner : {platform::Vec2(8, 8), platform::Vec2(1591, 8), platform::Vec2(8, 891), platform::Vec2(1591, 891)})
    EXPECT_GT(glm::length(picture.Mean(corner, 3)), 0.1f) << "black at (" << corner.x << ", " << corner.y << ")";
}

}  // namespace
