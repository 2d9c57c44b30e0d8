#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for. Flags are documented in docs/cli.md and by --help.
struct Options {
  bool help = false;
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<std::string> dataDir;
  std::optional<unsigned long long> seed;
  std::optional<std::string> scene;  // build index or scene name
  std::optional<std::string> bootInto;  // scene the boot opens instead of the saved one
  std::optional<std::string> report;
  std::optional<std::string> input;  // pointer script to replay
  std::optional<std::string> assetsDir;
  std::optional<std::string> screenshot;  // PNG of the last frame (window only)
  bool noVsync = false;                   // window: neither vsync nor a frame cap
};

struct ParseResult {
  Options options;
  /// Empty when the command line is valid; otherwise what is wrong with it.
  std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
