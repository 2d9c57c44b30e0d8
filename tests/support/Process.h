#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

/// What a shell command wrote to its standard output and how it ended.
struct CommandResult {
  int exitCode = -1;
  std::string output;
};

/// Runs `command` through the shell; add "2>&1" to it to see standard error too.
inline CommandResult RunShell(const std::string& command) {
  CommandResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

/// A path in single quotes for the shell.
inline std::string ShellQuote(const std::filesystem::path& p) {
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about "'" + string where this inlines.
  std::string quoted = "'";
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

}  // namespace testing_support
