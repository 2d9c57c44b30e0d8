#pragma once

namespace app {

/// The process's exit status, one per way a run can fail (docs/cli.md lists them). When several
/// things fail, the first in the run's order (data, save, interruption, invariant, screenshot, report,
/// log file) is the one reported.
enum class ExitCode : int {
  Ok = 0,
  /// build.json, a scene (at start or later), the pointer script or the assets folder could not be read.
  DataError = 1,
  /// An unknown flag, a bad value, conflicting flags.
  Usage = 2,
  /// The save file could not be written at the end of the run (or at the latest pause before it).
  SaveFailed = 3,
  ReportFailed = 4,
  /// --screenshot was asked for and no picture was written.
  ScreenshotFailed = 5,
  /// The --log-file could not be opened or written.
  LogFileFailed = 6,
  /// An invariant of the economy broke in a run the bot played (docs/cli.md).
  InvariantBroken = 7,
  /// SIGINT, SIGTERM or SIGHUP stopped the run, which then saved and wrote its report.
  Interrupted = 8,
  /// Another copy of the game holds the data folder; this one did not start.
  DataFolderInUse = 9,
};

/// The status's name in the report: "ok", "data-error", "usage", "save-failed", ...
const char* ExitCodeName(ExitCode code);

}  // namespace app
