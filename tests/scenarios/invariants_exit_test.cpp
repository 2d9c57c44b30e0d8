/*
 * Runs the built game twice as a child process on copied assets with one mistake planted in the
 * level, and checks how each run reports it. With --autoplay the exit status, the JSON report and
 * stderr must all show the broken invariant; without it the run must end with 0 and no invariants
 * in its report. Each run gets its own data directory, so nothing saved by the first reaches the
 * second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

using namespace platform;
using testing_support::ShellQuote;
using testing_support::TempDir;

namespace {

TEST(InvariantsExitTest, ABrokenInvariantFailsTheBotsRunWithStatus7AndTheReportSaysWhich) {
  // A yard whose worker lists its wallet's resource twice: an error in the log, and nothing else wrong.
  TempDir dir;
  const std::filesystem::path assets = dir.Path() / "assets";
  std::filesystem::copy(std::filesystem::path(HF_SOURCE_DIR) / "assets", assets, std::filesystem::copy_options::recursive);
  std::string level = Files::ReadAllText(assets / "scenes/Level1.json").value_or("");
  // Matched as exact text, spaces and key order included, so reformatting this entry in the level
  // stops the test at the assertion below.
  const std::string wallet = R"({"SpendingResourcePool": "asset:data/CoinPool.json", "ResourceVariable": "asset:data/Money.json"})";
  const auto at = level.find(wallet);
  ASSERT_NE(at, std::string::npos);
  level.insert(at + wallet.size(), ", " + wallet);
  ASSERT_TRUE(Files::WriteAllText(assets / "scenes/Level1.json", level));

  // The report on stdout is parsed whole as JSON, so stderr goes to a file.
  const auto run = testing_support::RunShell(ShellQuote(HF_GAME_EXE) + " --headless --autoplay --seconds 5 --assets " +
                                             ShellQuote(assets) + " --data-dir " + ShellQuote(dir.Path() / "data") +
                                             " --report - 2>" + ShellQuote(dir.Path() / "err"));
  EXPECT_EQ(run.exitCode, 7);
  const nlohmann::json report = nlohmann::json::parse(run.output);
  EXPECT_EQ(report["status"]["name"], "invariant-broken");
  EXPECT_NE(report["status"]["message"].get<std::string>().find("invariant noErrors broken"), std::string::npos);
  EXPECT_FALSE(report["invariants"]["ok"]);
  const std::string err = Files::ReadAllText(dir.Path() / "err").value_or("");
  EXPECT_NE(err.find("error: invariant noErrors broken: 1 error logged, the first: ResourceSpender on \"Worker\" lists"),
            std::string::npos)
      << err;

  // The same yard played from a script is not the simulator: the error is reported, the run did its job.
  const auto scripted = testing_support::RunShell(ShellQuote(HF_GAME_EXE) + " --headless --seconds 5 --assets " + ShellQuote(assets) +
                                                  " --data-dir " + ShellQuote(dir.Path() / "data2") + " --report - 2>/dev/null");
  EXPECT_EQ(scripted.exitCode, 0);
  // A key the report lacks passes too: operator[] on a non-const json object gives null for it.
  EXPECT_TRUE(nlohmann::json::parse(scripted.output)["invariants"].is_null());
}

}  // namespace
