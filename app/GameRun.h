#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "platform/backend/Window.h"

namespace app {

/// One run of the game in three phases: Start prepares it, Frame plays it (the browser calls it for
/// each of its frames; RunToEnd drives it on the desktop), Finish concludes it.
class GameRun {
 public:
  /// Opens the console, the window (if any), the engine, the first scene and the input. Null when the
  /// run ends before any frame (no assets, an unwritable log file), with the exit status in `exitCode`.
  static std::unique_ptr<GameRun> Start(const Options& options, platform::WindowOpener openWindow,
                                        const std::filesystem::path& executable, int& exitCode);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  /// One frame in the window: play, or the error screen after a data error. False once the run is
  /// over (its frames or seconds are done, the player quit, the error screen was shown for a timed
  /// run); then call Finish.
  bool Frame();
  /// Judges the run, saves, prints the figures and the summary, writes the report; returns the exit
  /// status.
  int Finish();
  /// Plays to the end (in the window, or headless) and finishes.
  int RunToEnd();

 private:
  struct State;
  explicit GameRun(std::unique_ptr<State> state);
  void BeginPlay();
  void EndPlay();
  std::unique_ptr<State> state_;
};

}  // namespace app
