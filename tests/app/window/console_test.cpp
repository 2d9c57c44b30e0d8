#include <gtest/gtest.h>

#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/WindowTestSupport.h"

using testing_support::TempDir;
using window_test::Quote;

namespace {

int LinesStartingWith(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at) n += at == 0 || text[at - 1] == '\n';
  return n;
}

/// A window on a machine whose sound cannot open: the console keeps to the game's own lines, one of
/// them saying there is no sound, and the publisher's start-up lines as ever. A device name no ALSA
/// configuration knows fails here as a missing sound card does, on any machine.
TEST(WindowConsoleTest, ASoundDeviceThatCannotOpenIsOneLineOfTheGamesOwn) {
  if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";
  TempDir dir;
  const auto run = window_test::RunUnderXvfb("env SDL_AUDIODRIVER=alsa AUDIODEV=hf_no_such_device " + Quote(HF_GAME_EXE) +
                                             " --frames 60 --data-dir " + Quote(dir.Path()) + " --screenshot " +
                                             Quote(dir.Path() / "shot.png"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "ALSA lib "), 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "audio: "), 1) << run.output;
  EXPECT_NE(run.output.find("audio: no sound device ("), std::string::npos) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "[Korvell] Facebook SDK initialized\n"), 1) << run.output;
}

}  // namespace
