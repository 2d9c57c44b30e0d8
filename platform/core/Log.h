#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Message, Warning, Error };

/// One line of the engine's log.
struct LogEntry {
  LogLevel level;
  std::string text;
};

/// The engine's log: lines go to standard error and to every capture that is open.
/// Main thread only.
class Log {
 public:
  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Silences printing (captures still see every line); used by headless tools and tests.
  static void SetPrinting(bool print);

  /// Receives each printed line instead of standard error: the line with its level's prefix
  /// ("warning: ", "error: "), without the line break. Null restores standard error.
  using Printer = void (*)(LogLevel level, std::string_view line);
  static void SetPrinter(Printer printer);
};

/// Records every log line while it lives; captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  int Count(LogLevel level) const;
  /// Number of lines whose text equals `text` exactly.
  int CountText(std::string_view text) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  LogCapture* outer_;
};

}  // namespace platform
