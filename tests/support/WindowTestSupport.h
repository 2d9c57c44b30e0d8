#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace window_test {

/// What a child process printed (standard output and error together) and how it ended.
struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

inline ProcessResult RunCommand(const std::string& command) {
  ProcessResult r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// For a process that loads the desktop's libraries: D-Bus (through SDL) and Mesa keep allocations
/// until exit, which a sanitizer build would report as leaks. The headless tests check our own code.
inline std::string WithoutLeakCheck(const std::string& command) {
  return "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + command;
}

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Runs `command` on a private X server, by default of the window's default size, drawn by Mesa's
/// software rasteriser as on a machine without a graphics card.
/// The status is the command's own: xvfb-run's, which can also fail while it tidies up after a command
/// that did its job, is used only when the command never ran.
inline ProcessResult RunUnderXvfb(const std::string& command, const std::string& screen = "1280x720") {
  // Tests run side by side: each starts its search for a free display number somewhere else.
  const std::string from = std::to_string(100 + getpid() % 5000);
  static constexpr const char* kMark = "@@command-status=";
  ProcessResult r = RunCommand(WithoutLeakCheck("xvfb-run -a -n " + from + " -s '-screen 0 " + screen +
                                                "x24' sh -c 'env LIBGL_ALWAYS_SOFTWARE=1 \"$0\" \"$@\"; echo " + kMark +
                                                "$?' " + command));
  const std::size_t at = r.output.rfind(kMark);
  if (at == std::string::npos) return r;
  r.exitCode = std::atoi(r.output.c_str() + at + std::char_traits<char>::length(kMark));
  const std::size_t end = r.output.find('\n', at);
  r.output.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  return r;
}

inline std::string Quote(const std::filesystem::path& p) {
  std::string quoted(1, '\'');
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

/// Set in the copy of a test binary that runs on Xvfb.
inline constexpr const char* kOnXvfb = "HF_TEST_ON_XVFB";

/// Tests that open a window run again, alone, in a copy of this binary on a private X server (also
/// where a desktop exists, so that no window flashes up and the screen's size is known). In that copy
/// the test goes on; here it only reports how the copy did.
#define RUN_ON_XVFB()                                                                                           \
  if (!std::getenv(window_test::kOnXvfb)) {                                                                    \
    if (!window_test::HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs it)";           \
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();                              \
    const auto copy = window_test::RunUnderXvfb(std::string(window_test::kOnXvfb) + "=1 " +                   \
                                                window_test::Quote(std::filesystem::read_symlink("/proc/self/exe")) + \
                                                " --gtest_filter=" + test->test_suite_name() + "." + test->name()); \
    EXPECT_EQ(copy.exitCode, 0) << copy.output;                                                               \
    return;                                                                                                   \
  }

}  // namespace window_test
