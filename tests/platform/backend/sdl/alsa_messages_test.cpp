/*
 * Checks that QuietAlsa stops the ALSA library's error lines. It provokes the same failing open
 * before and after the call and compares what reached standard error, which is captured by
 * pointing descriptor 2 at a file.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend/sdl/AlsaMessages.h"
#include "tests/support/EngineFixture.h"

using testing_support::TempDir;

namespace {

/// What `run` wrote to standard error, file descriptor and all, as ALSA writes there.
template <class F>
std::string StandardErrorOf(const TempDir& dir, F run) {
  const std::string file = (dir.Path() / "stderr.txt").string();
  // Text already buffered must leave before the descriptor changes, or it would land in the
  // capture.
  std::fflush(stderr);
  const int saved = dup(2);
  std::FILE* sink = std::fopen(file.c_str(), "w");
  dup2(fileno(sink), 2);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(sink);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AlsaMessagesTest, AlsaErrorLinesStopOnceQuietened) {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) GTEST_SKIP() << "no ALSA library on this machine";
  using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
  auto open = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  ASSERT_NE(open, nullptr);
  // A device name no configuration has: ALSA says so on standard error, touching no device.
  auto openMissing = [&] {
    void* pcm = nullptr;
    EXPECT_LT(open(&pcm, "hf_no_such_device", 0, 0), 0);
  };
  TempDir dir;
  const std::string loud = StandardErrorOf(dir, openMissing);
  ASSERT_NE(loud.find("ALSA lib"), std::string::npos) << "ALSA said nothing, so this shows nothing: " << loud;

  platform::sdl::QuietAlsa();
  // The second call shows that repeating it does no harm. The loud capture has to come before
  // both, as the proof that there was something to silence.
  platform::sdl::QuietAlsa();
  EXPECT_EQ(StandardErrorOf(dir, openMissing), "");
  dlclose(alsa);
}

}  // namespace
