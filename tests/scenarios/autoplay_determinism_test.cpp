/*
 * Plays the game headless for 150 seconds with the bot and compares the JSON reports as text. Runs
 * with one seed must agree both within this process and between two separate processes, and
 * another seed must differ.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

using namespace platform;
using testing_support::ShellQuote;
using testing_support::TempDir;

namespace {

/// The report of an autoplay run without its wall time, the one figure a run does not repeat.
std::string WithoutWallTime(const std::string& report) {
  std::istringstream in(report);
  // Works on whole lines, so the report must keep the wall time on a line of its own, and what is
  // left must still parse as JSON for the checks below.
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("\"wallSeconds\"") == std::string::npos) kept += line + "\n";
  return kept;
}

std::string PlayInThisProcess(uint64_t seed) {
  // Each run gets its own data directory, so no save from an earlier run can change its course.
  TempDir data;
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seconds = 150;
  options.seed = seed;
  options.assetsDir = (std::filesystem::path(HF_SOURCE_DIR) / "assets").string();
  options.dataDir = data.Path().string();
  options.report = (data.Path() / "report.json").string();
  Log::SetPrinting(false);
  const int status = app::RunGame(options, nullptr, {});
  Log::SetPrinting(true);
  EXPECT_EQ(status, 0);
  // A missing report becomes an empty string, which the JSON parse in the test then rejects by
  // throwing.
  return WithoutWallTime(Files::ReadAllText(*options.report).value_or(""));
}

TEST(AutoplayDeterminismTest, TheSameSeedGivesTheSameReportInOneProcessAndInTwo) {
  // The publisher's social SDK starts once a process, with a line in the log: runs in one process are
  // compared after the first has started it.
  PlayInThisProcess(3);
  const std::string first = PlayInThisProcess(3);
  // Guards against equal reports of runs in which nothing happened.
  ASSERT_GE(nlohmann::json::parse(first)["economy"]["helicoptersSold"].get<int>(), 1) << first;
  EXPECT_EQ(PlayInThisProcess(3), first);
  EXPECT_NE(PlayInThisProcess(4), first) << "the seed plays differently";

  auto play = [](const TempDir& dir) {
    // Seed and length must match PlayInThisProcess, as the last check compares the two. Standard
    // error is discarded so that only the report is captured.
    const auto run = testing_support::RunShell(ShellQuote(HF_GAME_EXE) + " --headless --autoplay --seconds 150 --seed 3 --data-dir " +
                                               ShellQuote(dir.Path()) + " --report - 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0);
    return WithoutWallTime(run.output);
  };
  TempDir a, b;
  const std::string once = play(a);
  EXPECT_EQ(play(b), once);
  ASSERT_EQ(nlohmann::json::parse(once)["log"]["messages"], 1) << "the SDK's line";
  auto game = [](const std::string& report) {
    nlohmann::json r = nlohmann::json::parse(report);
    r.erase("log");
    return r;
  };
  // The log part is left out: a new process logs the SDK's start, while the first compared run
  // here came after it.
  EXPECT_EQ(game(once), game(first)) << "a process of its own plays as the runs in this one";
}

}  // namespace
