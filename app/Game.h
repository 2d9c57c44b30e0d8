#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/backend/Window.h"

namespace platform {
class TypeRegistry;
}  // namespace platform

namespace app {

/// Every component and asset type of the engine, the framework, the template and the game.
void RegisterAllTypes(platform::TypeRegistry& types);

/// One run of the game, for a caller that drives its frames itself (the browser calls for each of
/// its frames); RunGame below drives it to the end.
class GameRun {
 public:
  /// Opens the window (if any), the engine and the first scene. Null when the run ends before any
  /// frame (no assets, an unwritable log file), with the exit status in `exitCode`.
  static std::unique_ptr<GameRun> Start(const Options& options, platform::WindowOpener openWindow,
                                        const std::filesystem::path& executable, int& exitCode);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// One frame in the window: play, or the error screen after a data error. False once the run is
  /// over (its frames or seconds are done, the player quit, the error screen was shown for a timed
  /// run); then call Finish.
  bool Frame();
  /// Saves, prints the figures and the summary, writes the report; returns the exit status.
  int Finish();
  /// Plays to the end (in the window, or headless) and finishes.
  int RunToEnd();

 private:
  struct State;
  explicit GameRun(std::unique_ptr<State> state);
  void EndPlay();
  std::unique_ptr<State> state_;
};

/// Runs the game with the given options; returns the process exit status (`ExitCode`). With a window
/// opener (the executable passes the backend's) it plays in a window where one opens, else headless.
/// The assets are looked for around `executable` unless --assets names them.
int RunGame(const Options& options, platform::WindowOpener openWindow, const std::filesystem::path& executable);

/// The folders searched for the assets, in order, for --help.
std::vector<std::string> AssetFolderList(const std::filesystem::path& executable);

}  // namespace app
