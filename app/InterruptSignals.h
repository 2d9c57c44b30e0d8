#pragma once

#include <csignal>

namespace app {

/// While it lives, Ctrl+C (SIGINT), SIGTERM and SIGHUP end the run the way closing the window does: the
/// loop stops before its next frame, the game saves, the report is written and the run exits with
/// ExitCode::Interrupted. A second such signal ends the process at once, as the signal would have, for
/// a run stuck where it cannot stop (a pipe nobody reads). SIGPIPE is ignored meanwhile, so a closed
/// pipe fails a write with a reason instead of ending the run before it saves.
class InterruptSignals {
 public:
  InterruptSignals();
  /// Puts back what was there before.
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  /// The signal that asked the run to stop, or 0.
  static int Received();
  /// "SIGINT", "SIGTERM", "SIGHUP".
  static const char* Name(int signal);

 private:
  struct sigaction previous_[4];
};

}  // namespace app
