/*
 * Sends the run's lines to standard output or standard error and copies them to the log file while
 * one is open. Progress, Note, Error and the engine's log printer all end in Line, while Output
 * goes around it, so the report's text is not copied to the log file. The stream choice, the log
 * file and its health are static state shared by these functions.
 */
#include "app/Console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/persistence/OutputStream.h"
#include "platform/persistence/WriteTarget.h"

namespace app {

namespace {
bool g_progressToStderr = false;
std::unique_ptr<platform::OutputStream> g_logFile;
bool g_logFileHealthy = true;
std::string g_logFileFault;

}  // namespace

void Console::Start(bool progressToStderr) {
  g_progressToStderr = progressToStderr;
  platform::Log::SetPrinter([](platform::LogLevel, std::string_view line) { Line(true, line); });
}

void Console::Stop() {
  platform::Log::SetPrinter(nullptr);
  // The health flag and fault text are left as they are, so they can still be read after closing.
  g_logFile.reset();
}

void Console::Line(bool toStderr, std::string_view line) {
  std::FILE* out = toStderr ? stderr : stdout;
  const int length = static_cast<int>(line.size());
  // The other stream first, so what was written before stays before.
  std::fflush(toStderr ? stdout : stderr);
  std::fprintf(out, "%.*s\n", length, line.data());
  std::fflush(out);
  // A failed line skips its newline. Later successes do not restore the flag; only OpenLogFile
  // sets it again.
  if (g_logFile && !(g_logFile->Write(line, &g_logFileFault) && g_logFile->Write("\n", &g_logFileFault)))
    g_logFileHealthy = false;
}

void Console::Progress(std::string_view line) { Line(g_progressToStderr, line); }
void Console::Note(const std::string& line) { Line(true, "note: " + line); }
void Console::Error(const std::string& line) { Line(true, "error: " + line); }

bool Console::Output(const std::string& text, std::string& whyNot) {
  std::fflush(stderr);
  // Past stdio's buffer, so a refused write is seen here with its reason.
  if (std::fflush(stdout) != 0) std::clearerr(stdout);
  // Zero means everything was written; any other value is an error number for strerror.
  if (const int error = platform::WriteFully(STDOUT_FILENO, text.data(), text.size())) {
    whyNot = std::strerror(error);
    return false;
  }
  return true;
}

bool Console::OpenLogFile(const std::filesystem::path& file, std::string& whyNot) {
  g_logFile = platform::OutputStream::Open(file, &whyNot);
  g_logFileHealthy = g_logFile != nullptr;
  g_logFileFault.clear();
  return g_logFileHealthy;
}

bool Console::LogFileHealthy() { return g_logFileHealthy; }

const std::string& Console::LogFileFault() { return g_logFileFault; }

}  // namespace app
