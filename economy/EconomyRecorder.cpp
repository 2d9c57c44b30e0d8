/*
 * Drives the ledger and the invariant checks from the end of each frame and gathers both into a
 * time series. The ledger observes first, so a sample due in the same frame reads current books.
 * Finish closes the series, and frames after it do nothing.
 */
#include "economy/EconomyRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace economy {

EconomyRecorder::EconomyRecorder(platform::Engine& engine, double expectedSeconds) : engine_(engine) {
  const auto checks = static_cast<std::size_t>(std::clamp(expectedSeconds, 0.0, kReservedSeconds) / kSampleSeconds) + 2;
  samples_.reserve(checks);
  checks_.Reserve(checks);
}

void EconomyRecorder::SceneWentLive(platform::Scene&) { checks_.MakeRoom(engine_); }

void EconomyRecorder::EndFrame() {
  if (finished_) return;
  ledger_.Observe(engine_);
  // Frame times add up in floats: a sample due at 10 s comes in the frame that reaches it.
  if (engine_.Now() + 1e-6 >= nextSample_) {
    TakeSample();
    // Due times stay on multiples of kSampleSeconds however far a frame overshoots: at 10.01 s the
    // next is 20, and after a jump to 34 s it is 40, with one sample for the whole gap.
    nextSample_ = (std::floor(engine_.Now() / kSampleSeconds + 1e-6) + 1) * kSampleSeconds;
  }
}

void EconomyRecorder::TakeSample() {
  checks_.Check(engine_);
  checks_.NoteProgress(ledger_, engine_.Now());
  EconomySample s;
  s.seconds = engine_.Now();
  s.money = ledger_.Money();
  s.moneyEarned = ledger_.Credited();
  s.moneySpent = ledger_.Debited();
  s.helicoptersSold = ledger_.HelicoptersSold();
  s.upgrades = ledger_.UpgradeLevels();
  s.unlocksPaid = ledger_.UnlocksPaid();
  s.itemsInPlay = checks_.LastWhereabouts().InPlay();
  s.level = ledger_.Level();
  samples_.push_back(s);
}

void EconomyRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  if (samples_.empty() || samples_.back().seconds < engine_.Now() - 1e-6) TakeSample();
}

}  // namespace economy
