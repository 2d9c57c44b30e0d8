#pragma once

namespace platform {
class Engine;
}

/// Starting over: everything the player has done is forgotten except the sound setting.
class ProgressReset {
 public:
  /// Forgets what is stored: the save file, and every key of the key-value store but "SoundStatus".
  /// Before the game opens anything (the command line's --reset-progress), that is all it takes.
  static void ForgetStored(platform::Engine& engine);

  /// Starts the game over while it runs: every scene but the boot goes, the saved values and the
  /// worker's speed go back to their defaults, the stored progress is forgotten, and the first level
  /// opens again (the one a first run opens, where the boot is loaded; else the scene that was open).
  /// It runs over the next frames, from delayed calls that no scene owns, so the menu that asks for it
  /// may go with its scene.
  static void StartOver(platform::Engine& engine);
};
