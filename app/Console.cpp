#include "app/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace app {

namespace {
bool g_progressToStderr = false;
std::FILE* g_logFile = nullptr;
bool g_logFileHealthy = true;

}  // namespace

void Console::Start(bool progressToStderr) {
  g_progressToStderr = progressToStderr;
  platform::Log::SetPrinter([](platform::LogLevel, std::string_view line) { Line(true, line); });
}

void Console::Stop() {
  platform::Log::SetPrinter(nullptr);
  if (g_logFile) std::fclose(g_logFile);
  g_logFile = nullptr;
}

void Console::Line(bool toStderr, std::string_view line) {
  std::FILE* out = toStderr ? stderr : stdout;
  const int length = static_cast<int>(line.size());
  // The other stream first, so what was written before stays before.
  std::fflush(toStderr ? stdout : stderr);
  std::fprintf(out, "%.*s\n", length, line.data());
  std::fflush(out);
  if (g_logFile) {
    if (std::fprintf(g_logFile, "%.*s\n", length, line.data()) < 0 || std::fflush(g_logFile) != 0)
      g_logFileHealthy = false;
  }
}

void Console::Progress(std::string_view line) { Line(g_progressToStderr, line); }
void Console::Note(const std::string& line) { Line(true, "note: " + line); }
void Console::Error(const std::string& line) { Line(true, "error: " + line); }

void Console::Output(const std::string& text) {
  std::fflush(stderr);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool Console::OpenLogFile(const std::filesystem::path& file, std::string& whyNot) {
  g_logFile = std::fopen(file.c_str(), "w");
  if (!g_logFile) {
    whyNot = std::strerror(errno);
    return false;
  }
  g_logFileHealthy = true;
  return true;
}

bool Console::LogFileHealthy() { return g_logFileHealthy; }

}  // namespace app
