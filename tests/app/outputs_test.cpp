// The files a run writes for the user, as the executable meets their paths. Every pipe, link and node is
// made in the test's own folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <string>

#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"
#include "tests/support/SmallFilesystem.h"

using testing_support::RunShell;
using testing_support::ShellQuote;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Each test gets its own TempDir, so saves, pipes and error files from one test never meet those
// of another.
class OutputsTest : public ::testing::Test {
 protected:
  // The flags are appended as raw shell text, so a caller has to quote the paths in them. The save
  // goes to a data folder inside the test's folder.
  std::string Game(const std::string& flags) const {
    return ShellQuote(HF_GAME_EXE) + " --headless --frames 3 --data-dir " + ShellQuote(dir.Path() / "data") + " " + flags;
  }
  /// Runs `command` with standard output on `fd` (then closed here); its standard error is the output.
  testing_support::CommandResult RunWithStdout(const std::string& command, int fd) const {
    const fs::path errors = dir.Path() / "stderr.txt";
    // The descriptor has to become the game's standard output itself, so the child is forked by
    // hand. It replaces itself with a shell or leaves through _exit, and so never returns into the
    // test runner. The parent closes its own copy after the fork, while the child keeps the one it
    // inherited.
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(fd, STDOUT_FILENO);
      ::execl("/bin/sh", "sh", "-c", (command + " 2>" + ShellQuote(errors)).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal gives -1, so it can't pass for one of the game's own exit codes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, platform::Files::ReadAllText(errors).value_or("")};
  }

  TempDir dir;
};

TEST_F(OutputsTest, TheReportAndTheLogFileGoWhereTheirPathsLead) {
  const fs::path fifo = dir.Path() / "fifo", link = dir.Path() / "link", null = dir.Path() / "null";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("kept/run.txt", link);  // leads to a file not made yet, in a folder not made yet
  // Making a device node needs a privilege that ordinary users lack, so the test is skipped there
  // instead of failing.
  if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) GTEST_SKIP() << "this process may not make device nodes";
  const struct {
    const char* report;
    const char* logFile;
  } cases[] = {{"fifo", "link"}, {"link", "null"}, {"null", "fifo"}};
  // Each of the three paths serves once as the report and once as the log. In the second case
  // nothing is written to the pipe.
  for (const auto& c : cases) {
    // The reader has to start before the game: opening a pipe for writing waits for a reader, and
    // opening it for reading waits for a writer. Run one after the other on this thread, they
    // would hang.
    std::future<std::string> fromFifo = std::async(std::launch::async, [&] {
      return platform::Files::ReadAllText(fifo).value_or("");
    });
    const auto run = RunShell(Game("--report " + ShellQuote(dir.Path() / c.report) + " --log-file " +
                                   ShellQuote(dir.Path() / c.logFile) + " 2>&1"));
    EXPECT_EQ(run.exitCode, 0) << c.report << " " << c.logFile << "\n" << run.output;
    // Ends the reader where the run wrote nothing to the pipe.
    if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) ::close(writer);
    // Opening and closing the write end gives a reader that is still waiting its end of file, so
    // this returns an empty string in the second case. If the reader has already finished, the
    // non-blocking open fails and nothing needs closing.
    const std::string piped = fromFifo.get();
    const std::string linked = platform::Files::ReadAllText(dir.Path() / "kept/run.txt").value_or("");
    // Whatever isn't the pipe is read from the link's target; for null that text is left unchecked
    // below.
    const std::string report = std::string(c.report) == "fifo" ? piped : linked;
    const std::string log = std::string(c.logFile) == "fifo" ? piped : linked;
    if (std::string(c.report) != "null") {
      // Searching backwards from position 0 can only match at the very start. In the second case
      // the target still holds the log of the first, so a report appended to it would fail here.
      EXPECT_EQ(report.rfind("{\n  \"format\": 1,", 0), 0u) << c.report << ": " << report;
    }
    if (std::string(c.logFile) != "null") {
      EXPECT_NE(log.find("done: 3 frames"), std::string::npos) << c.logFile << ": " << log;
    }
    // The status is taken without following links. Writing a new file and renaming it over the
    // path would turn any of the three into a regular file.
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    EXPECT_EQ(fs::symlink_status(null).type(), fs::file_type::character);
  }
}

TEST_F(OutputsTest, AReportThatStandardOutputRefusesFailsTheRunWithTheReason) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // nobody reads
  // With no reader, the write raises SIGPIPE, which by default kills the process. Exit code 4 with
  // a message shows that the game outlived it and handled the failed write.
  const auto closed = RunWithStdout(Game("--report -"), ends[1]);
  EXPECT_EQ(closed.exitCode, 4) << closed.output;
  EXPECT_NE(closed.output.find("error: cannot write the report to standard output: Broken pipe"), std::string::npos)
      << closed.output;

  const std::string command = Game("--report -");
  const int status = testing_support::RunOnSmallFilesystem(dir.Path() / "small", 4096, [&](const fs::path& small) {
    // A disk already full: a file takes all its room.
    const int filler = ::open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    // Whole blocks are written until a write returns zero or an error, which leaves no room for
    // another block.
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
    // Created only after the filler has taken the room, so the report's data has nowhere to go.
    const int fd = ::open((small / "report.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto full = RunWithStdout(command, fd);
    const bool told = full.output.find("cannot write the report to standard output: No space left on device") != std::string::npos;
    // Only a number leaves this callback, so the details of a failure are printed here.
    if (full.exitCode != 4 || !told) std::fprintf(stderr, "status %d:\n%s", full.exitCode, full.output.c_str());
    return full.exitCode == 4 && told ? 0 : 1;
  });
  if (status == testing_support::kNoSmallFilesystem) GTEST_SKIP() << "this process may not mount a file system";
  EXPECT_EQ(status, 0) << "a report onto a full disk is status 4 with the reason";
}

TEST_F(OutputsTest, ASaveOntoAFullDiskFailsTheRunWithTheReasonAndKeepsTheOldSave) {
  const std::string save = R"({"keys":["money","newAreaUnlock"],"values":[1234,0]})";
  const std::string game = ShellQuote(HF_GAME_EXE) + " --headless --scene Level1 --frames 120 --data-dir ";
  const int status = testing_support::RunOnSmallFilesystem(dir.Path() / "small", 64 * 1024, [&](const fs::path& small) {
    // The old save has to be written before the filler takes the room. Returning 2 tells a failed
    // preparation from a failed check, which returns 1.
    if (!platform::Files::WriteAllText(small / "gamedata.json", save)) return 2;
    struct stat before {};
    ::stat((small / "gamedata.json").c_str(), &before);
    const int filler = ::open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'x');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
    const auto run = RunShell(game + ShellQuote(small) + " 2>&1");
    struct stat after {};
    ::stat((small / "gamedata.json").c_str(), &after);
    const bool told = run.output.find("cannot write " + (small / "gamedata.json").string() +
                                      ": No space left on device; the previous save file is unchanged") != std::string::npos;
    // The same text alone would not prove that the save was left alone: a rewritten copy could
    // hold it too. An equal inode number shows that it is still the same file.
    const bool kept = platform::Files::ReadAllText(small / "gamedata.json") == save && after.st_ino == before.st_ino;
    if (run.exitCode != 3 || !told || !kept) std::fprintf(stderr, "status %d, kept %d:\n%s", run.exitCode, kept, run.output.c_str());
    // A failed save ends the run with 3, whereas a failed report ends it with 4.
    return run.exitCode == 3 && told && kept ? 0 : 1;
  });
  if (status == testing_support::kNoSmallFilesystem) GTEST_SKIP() << "this process may not mount a file system";
  EXPECT_EQ(status, 0);
}

}  // namespace
