#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

/// Where the run's lines go. Progress (what the run is doing) goes to standard output, or to standard
/// error while the report takes standard output; diagnostics (notes, warnings, errors, the engine's
/// log) go to standard error. Every line is flushed as it is written, so with both streams on one
/// terminal or file the lines keep the order they happened in. An open log file gets every line too.
class Console {
 public:
  /// Routes the engine's log through the console; `ProgressToStderr` as --report - needs it.
  static void Start(bool progressToStderr);
  /// Stops the routing and closes the log file.
  static void Stop();

  /// Takes a view, so a line written in place (the headless progress) takes nothing from the heap.
  static void Progress(std::string_view line);
  /// "note: ...": something the user may want to know, such as falling back to headless.
  static void Note(const std::string& line);
  /// "error: ...".
  static void Error(const std::string& line);
  /// The report, or anything else that is the run's output proper, on standard output as it is; false,
  /// with the system's reason, when standard output refused it (a full disk, a closed pipe).
  static bool Output(const std::string& text, std::string& whyNot);

  /// Opens (replacing) the log file, as platform::OutputStream meets paths; false with the reason when
  /// it cannot be written.
  static bool OpenLogFile(const std::filesystem::path& file, std::string& whyNot);
  /// False once a line could not be written to the log file; LogFileFault() then says why.
  static bool LogFileHealthy();
  static const std::string& LogFileFault();

 private:
  static void Line(bool toStderr, std::string_view line);
};

}  // namespace app
