#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

/// Plays the sound system's clips on the game's events: "Coin" for each coin picked up, "LevelStart",
/// "LevelWin" and "LevelFail" for the level and its result.
class CoinRunnerSounds : public platform::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCoin(platform::Vec3, std::function<void()>) { Play("Coin"); }
  void OnLevelStart() { Play("LevelStart"); }
  void OnWin() { Play("LevelWin"); }
  void OnFail() { Play("LevelFail"); }
  static void Play(const char* id);
};
