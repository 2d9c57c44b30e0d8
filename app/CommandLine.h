#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

/// A window size asked for with --resolution, in screen points.
struct Resolution {
  int width = 0;
  int height = 0;
};

/// What the command line asked for. Flags are documented in docs/cli.md and by --help.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<std::string> dataDir;
  std::optional<unsigned long long> seed;
  std::optional<std::string> scene;  // build index or scene name
  std::optional<std::string> bootInto;  // scene the boot opens instead of the saved one
  /// A file, or "-" for standard output.
  std::optional<std::string> report;
  std::optional<std::string> input;  // pointer script to replay
  bool autoplay = false;              // the bot plays
  bool resetProgress = false;         // start from no progress: the save and the stored keys forgotten
  std::optional<std::string> assetsDir;
  std::optional<std::string> logFile;
  std::optional<std::string> screenshot;  // PNG of the last frame (window only)
  bool noVsync = false;                   // window: no vsync; the engine's frame pacer paces instead
  bool fixedStep = false;                 // window: 1/60 s of game time a frame, however long frames take
  bool fullscreen = false;
  std::optional<Resolution> resolution;

  /// The report goes to standard output, so the run's progress lines go to standard error.
  bool ReportToStdout() const { return report && *report == "-"; }
};

struct ParseResult {
  Options options;
  /// Empty when the command line is valid; otherwise what is wrong with it.
  std::string error;
};

/// Reads `--name value` and `--name=value`; `--` ends the options. A flag given twice, a word that is
/// no option, and flags that contradict each other are errors.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
/// The flags, for --help; `assetFolders` are the folders searched for the assets, in order.
std::string Usage(const std::vector<std::string>& assetFolders = {});

}  // namespace app
