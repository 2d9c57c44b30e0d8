#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ExitCode.h"

namespace platform {
class Engine;
class LogCapture;
}  // namespace platform
namespace economy {
class EconomyLedger;
class EconomyRecorder;
struct Verdict;
}  // namespace economy
namespace autoplay {
struct AutoplayStats;
}  // namespace autoplay

namespace app {

/// What the run knows about itself beyond the engine's state, for the report.
struct RunFacts {
  ExitCode status = ExitCode::Ok;
  /// Why the run failed; empty when it did its job.
  std::string statusMessage;
  unsigned long long seed = 0;
  /// "script", "autoplay", "window" (mouse, touch and keys) or "none".
  std::string inputSource = "none";
  std::optional<std::string> inputFile;
  /// "window" or "headless".
  std::string mode = "headless";
  /// The scene the run opened first.
  std::string scene;
  double wallSeconds = 0;
  /// The economy's books and time series; null leaves them out (as empty).
  const economy::EconomyRecorder* economy = nullptr;
  /// The invariants' verdicts and what the bot did, in runs the bot played; null otherwise.
  const std::vector<economy::Verdict>* invariants = nullptr;
  const autoplay::AutoplayStats* bot = nullptr;
};

/// The report (docs/cli.md, docs/report.schema.json): what the run was, how it ended and what the
/// game's state was at the end.
/// `economy.timeSeries` is left empty in it; ReportText writes the whole report with the series.
nlohmann::ordered_json BuildReport(const platform::Engine& engine, const platform::LogCapture& log, const RunFacts& facts);
/// The report as written (two spaces an indent, a line end last), its time series written one sample
/// at a time.
std::string ReportText(const platform::Engine& engine, const platform::LogCapture& log, const RunFacts& facts);

/// The line that ends a run's output: frames, time, the economy as it stands and the log's counts.
std::string SummaryLine(const platform::Engine& engine, const platform::LogCapture& log, const economy::EconomyLedger& books);

/// Helicopters sold in the loaded levels since they opened: the customers who have paid.
int HelicoptersSold(const platform::Engine& engine);
/// Items the player's carrier holds, visible and hidden.
int CarriedItems(const platform::Engine& engine);
/// The values of every saveable variable that a save manager of the loaded scenes keeps, by guid.
nlohmann::ordered_json SavedValues(const platform::Engine& engine);

}  // namespace app
