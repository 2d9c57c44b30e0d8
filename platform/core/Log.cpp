/*
 * Hands each log line to the open captures first, then to the printer or standard error. The
 * captures form a stack linked through outer_ with the innermost at g_capture, so nested captures
 * each get their own copy, even while printing is off.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {
LogCapture* g_capture = nullptr;
bool g_print = true;
Log::Printer g_printer = nullptr;
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  for (LogCapture* c = g_capture; c; c = c->outer_) c->entries_.push_back({level, std::string(text)});
  if (!g_print) return;
  if (g_printer) {
    g_printer(level, std::string(Prefix(level)).append(text));
    return;
  }
  // A string_view need not end in a null character, so its length goes in as the precision.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetPrinter(Printer printer) { g_printer = printer; }

void Log::SetPrinting(bool print) { g_print = print; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() {
  // Captures close in reverse order of opening.
  g_capture = outer_;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

int LogCapture::CountText(std::string_view text) const {
  int n = 0;
  // Entries hold the text without its prefix: a warning "x" matches "x", not "warning: x".
  for (const auto& e : entries_) n += e.text == text;
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform
