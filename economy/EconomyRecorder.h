#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "economy/EconomyLedger.h"
#include "economy/Invariants.h"
#include "platform/engine/EngineSystem.h"

namespace platform {
class Engine;
}

namespace economy {

/// The economy at one moment of a run.
struct EconomySample {
  /// Game time, seconds.
  double seconds = 0;
  int money = 0;
  /// Everything the money variable took in and paid out so far (restores from the save aside).
  int64_t moneyEarned = 0;
  int64_t moneySpent = 0;
  int helicoptersSold = 0;
  /// Engineer speed, machine speed and income levels; 0 while no level with an upgrade area is open.
  std::array<int, 3> upgrades{};
  int unlocksPaid = 0;
  /// Pickables out of their pools: on the ground, in factories, carried, in flight.
  int itemsInPlay = 0;
  /// Build index of the level open, -1 between levels.
  int level = -1;
};

/// The economy simulator's recorder, an engine system: at the end of every frame it brings the books
/// up to date (EconomyLedger), and every `kSampleSeconds` of game time it takes a sample for the time
/// series and checks the invariants (Invariants). Headless and in the window alike. Nothing it does
/// changes the game.
class EconomyRecorder final : public platform::EngineSystem {
 public:
  static constexpr double kSampleSeconds = 10;
  /// The most run whose samples get room up front; a longer run's lists grow as it goes.
  static constexpr double kReservedSeconds = 2 * 3600;

  /// `expectedSeconds`, the run's length if known, reserves room for its samples (at most
  /// kReservedSeconds' worth: a length asked for on the command line may be anything).
  EconomyRecorder(platform::Engine& engine, double expectedSeconds);

  void EndFrame() override;
  /// Makes room for the checks of the level that went live.
  void SceneWentLive(platform::Scene& scene) override;
  /// The run's last sample and check, if the latest was taken before now. Once; later calls do nothing.
  void Finish();

  const EconomyLedger& Ledger() const { return ledger_; }
  const Invariants& Checks() const { return checks_; }
  const std::vector<EconomySample>& Samples() const { return samples_; }

 private:
  void TakeSample();

  platform::Engine& engine_;
  EconomyLedger ledger_;
  Invariants checks_;
  std::vector<EconomySample> samples_;
  double nextSample_ = 0;
  bool finished_ = false;
};

}  // namespace economy
