#pragma once

/// The template's keys in the key-value store, each naming an integer. LastLevel, FakeLevel, Coin and
/// SoundStatus (the pause menu's sound switch, 1 on and 0 off) are read and written; the others are
/// reserved for ads, analytics and login.
class PlayerPrefKeys {
 public:
  PlayerPrefKeys() = delete;

  /// Index of the current level in the level data (default 0).
  static constexpr const char* LastLevel = "LastLevel";
  /// Level number shown to the player, from 1 (default 1).
  static constexpr const char* FakeLevel = "FakeLevel";
  /// Coins collected (default 0).
  static constexpr const char* Coin = "Coin";
  /// The same key as Coin: writing one changes the other.
  static constexpr const char* UserPurchase = "Coin";
  static constexpr const char* UserID = "UserID";
  static constexpr const char* LoginCount = "LoginCount";
  static constexpr const char* InterstitialWatchCount = "InterstitialWatchCount";
  static constexpr const char* InterstitialClickCount = "InterstitialClickCount";
  static constexpr const char* RewardedWatchCount = "RewardedWatchCount";
  static constexpr const char* RewardAmount = "RewardAmount";
  static constexpr const char* SoundStatus = "SoundStatus";
};
