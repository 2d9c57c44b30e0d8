// A run stopped from outside: by a signal, by a second copy on the same data folder, by a kill.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

using testing_support::RunShell;
using testing_support::ShellQuote;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs the real game executable as a child process, stops it from outside and checks what it
// leaves behind: exit status, output, report and save file. A test calls Start, then WaitForASave
// so that there is something to keep, then sends a signal and collects the child with Ended. Saved
// is read after that, when the process can no longer write. The game and the helpers share `data`,
// a folder inside the temporary directory.
class StoppingTest : public ::testing::Test {
 protected:
  /// The game started in the background (the bot playing headless for a long while), its output into
  /// `out`; returns its process id.
  pid_t Start(const fs::path& out, const std::string& flags = "", const std::string& length = "--seconds 100000") const {
    // `exec` replaces the shell with the game, so the id that fork returned is the game's own:
    // signals reach it directly, and it can be compared with the id in the refusal message.
    const std::string command = "exec " + ShellQuote(HF_GAME_EXE) + " --headless --autoplay " + length + " --data-dir " +
                                ShellQuote(data) + " " + flags + " >" + ShellQuote(out) + " 2>&1";
    const pid_t child = ::fork();
    // execl returns only on failure; `_exit` then ends the child without running the test
    // program's exit handlers or flushing its copied output buffers.
    if (child == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return child;
  }
  /// Waits until the game has saved once (its first sale or purchase), at most a minute.
  bool WaitForASave() const {
    for (int i = 0; i < 600 && !fs::exists(data / "gamedata.json"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return fs::exists(data / "gamedata.json");
  }
  /// How the process ended: its exit status, or 128 + the signal that killed it.
  static int Ended(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A caught signal and a fatal one stay distinguishable: a game that handles SIGTERM and exits
    // with 8 gives 8, one killed by it gives 128 + 15 = 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  /// The save file's values by guid.
  nlohmann::json Saved() const {
    Vantelo::SaveData save;
    std::string why;
    const auto text = platform::Files::ReadAllText(data / "gamedata.json");
    nlohmann::json values = nlohmann::json::object();
    // A missing or undecodable save yields an empty object, not a failure.
    if (text && Vantelo::DataAssets::SaveManager::DecodeSave(*text, "gamedata.json", save, why))
      for (std::size_t i = 0; i < save.keys.size() && i < save.values.size(); ++i) values[save.keys[i]] = save.values[i];
    return values;
  }

  // Must stay declared before `data`, whose initializer calls dir.Path().
  TempDir dir;
  fs::path data = dir.Path() / "data";
};

TEST_F(StoppingTest, ASignalSavesWritesTheReportAndEndsWithItsOwnStatus) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // Without this, the previous round's save would end WaitForASave at once, before the new
    // process has saved.
    fs::remove_all(data);
    const fs::path report = dir.Path() / "report.json";
    const pid_t game = Start(dir.Path() / "out.txt", "--report " + ShellQuote(report));
    ASSERT_TRUE(WaitForASave());
    ::kill(game, signal);
    EXPECT_EQ(Ended(game), 8) << signal << "\n" << platform::Files::ReadAllText(dir.Path() / "out.txt").value_or("");
    // With exceptions off, malformed JSON gives a discarded value, which fails the is_object check
    // below instead of throwing.
    const auto json = nlohmann::json::parse(platform::Files::ReadAllText(report).value_or("{}"), nullptr, false);
    ASSERT_TRUE(json.is_object() && json.contains("status")) << signal;
    EXPECT_EQ(json["status"]["name"], "interrupted");
    EXPECT_NE(json["status"]["message"].get<std::string>().find("; the game was saved"), std::string::npos);
    EXPECT_EQ(json["saved"], Saved()) << "what the run had at its end is in the save file";
    EXPECT_GT(json["simulatedSeconds"].get<double>(), 10);
  }
}

TEST_F(StoppingTest, ARunOfAnyLengthStartsWithoutSizingAnythingByIt) {
  for (const char* length : {"--frames 10000000000000", "--seconds 1e10"}) {
    fs::remove_all(data);
    const pid_t game = Start(dir.Path() / "out.txt", "", length);
    ASSERT_TRUE(WaitForASave()) << length << "\n" << platform::Files::ReadAllText(dir.Path() / "out.txt").value_or("");
    ::kill(game, SIGTERM);
    EXPECT_EQ(Ended(game), 8) << length << "\n" << platform::Files::ReadAllText(dir.Path() / "out.txt").value_or("");
  }
}

TEST_F(StoppingTest, ASecondCopyOnTheSameFolderIsRefusedAndAKilledCopyBlocksNothing) {
  const pid_t first = Start(dir.Path() / "first.txt");
  ASSERT_TRUE(WaitForASave());
  // The frame limit makes this call return even if the copy is not refused.
  const auto second = RunShell(ShellQuote(HF_GAME_EXE) + " --headless --frames 3 --data-dir " + ShellQuote(data) + " 2>&1");
  EXPECT_EQ(second.exitCode, 9) << second.output;
  EXPECT_NE(second.output.find("error: the data folder " + data.string() + " is in use by another copy of the game (process " +
                               std::to_string(first) + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("done:"), std::string::npos) << "the second copy does not run";

  ::kill(first, SIGKILL);
  EXPECT_EQ(Ended(first), 128 + SIGKILL);
  const nlohmann::json kept = Saved();
  ASSERT_TRUE(kept.contains("money")) << "a kill keeps what was saved";
  // Standard error is dropped so that the output parses as the report alone.
  const auto next = RunShell(ShellQuote(HF_GAME_EXE) + " --headless --frames 90 --report - --data-dir " + ShellQuote(data) + " 2>/dev/null");
  EXPECT_EQ(next.exitCode, 0) << next.output;
  const auto report = nlohmann::json::parse(next.output, nullptr, false);
  ASSERT_TRUE(report.is_object()) << next.output;
  // This also needs the 90 frames to leave every saved value unchanged.
  EXPECT_EQ(report["saved"], kept) << "the next start plays on from the last save";
}

}  // namespace
