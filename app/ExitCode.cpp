/*
 * Turns an exit status into the fixed name that the report shows for it.
 */
#include "app/ExitCode.h"

namespace app {

const char* ExitCodeName(ExitCode code) {
  switch (code) {
    case ExitCode::Ok: return "ok";
    case ExitCode::DataError: return "data-error";
    case ExitCode::Usage: return "usage";
    case ExitCode::SaveFailed: return "save-failed";
    case ExitCode::ReportFailed: return "report-failed";
    case ExitCode::ScreenshotFailed: return "screenshot-failed";
    case ExitCode::LogFileFailed: return "log-file-failed";
    case ExitCode::InvariantBroken: return "invariant-broken";
    case ExitCode::Interrupted: return "interrupted";
    case ExitCode::DataFolderInUse: return "data-folder-in-use";
  }
  // Reached only by a value outside the enumerators, such as a cast 42.
  return "unknown";
}

}  // namespace app
