#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSlot.h"

namespace platform {

class Transform;
class Tween;
class WaitForTween;
namespace detail {
struct SequenceCalls;
}

/// Runs every tween: the engine system that advances them in frame phase 4, after routines and
/// delayed calls, by the frame's scaled delta time. Tweens live in a pool of slots that grows to the
/// largest number alive at once and is reused after: once warm, starting, finishing and recycling
/// tweens does not touch the heap (callbacks are stored inline, see SmallFunction).
///
/// The walk never changes its list while walking it: tweens started during the walk (from callbacks)
/// join after it and first step in the next frame; tweens killed during it are dropped as the walk
/// reaches them, or in the next frame's walk. A tween started outside the walk steps in the same
/// frame's phase 4. Main thread only.
class TweenEngine final : public EngineSystem {
 public:
  /// What a tween gets unless its own settings say otherwise.
  struct Defaults {
    Ease ease = kDefaultEase;
    bool autoKill = true;
    bool recyclable = true;
  };

  TweenEngine();
  /// Drops every tween without running callbacks: the targets are going away with the engine.
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  /// The tween engine of the running engine, or null when none exists.
  static TweenEngine* Current();

  void Animate(float deltaTime) override { Update(deltaTime); }
  /// Advances every playing tween by `deltaSeconds`. The engine calls it once per frame; tools and
  /// benchmarks may drive it directly. Called from inside a tween callback it does nothing.
  void Update(float deltaSeconds);

  /// Settings for tweens created from now on.
  Defaults& DefaultSettings() { return defaults_; }
  /// Tweens alive, those inside sequences included.
  std::size_t AliveCount() const { return alive_; }
  /// Slots the pool holds, alive or free.
  std::size_t PoolSize() const { return static_cast<std::size_t>(pages_.size()) * kPageSize; }
  /// Makes room for `count` path tweens at once of up to `points` waypoints measured at `resolution`
  /// samples a segment, so that starting them in play allocates nothing. Curves made later get as
  /// much room as the longest path reserved or started so far.
  void ReservePaths(std::size_t count, std::size_t points, int resolution);
  /// Path curves made so far, lent out or free.
  std::size_t PathCount() const { return paths_.size(); }

 private:
  friend class Tween;
  friend class WaitForTween;
  friend struct detail::TweenCalls;
  friend struct detail::SequenceCalls;
  using Hot = detail::TweenHot;
  using Warm = detail::TweenWarm;
  using Setter = detail::TweenSetter;
  using Cold = detail::TweenCold;
  using Kind = detail::TweenKind;
  using State = detail::SlotState;

  // Slots live in pages that never move, so a reference to one stays valid while callbacks start
  // new tweens and the pool grows.
  static constexpr uint32_t kPageBits = 8;
  static constexpr uint32_t kPageSize = 1u << kPageBits;
  struct Page {
    Hot hot[kPageSize];
    Setter setter[kPageSize];
    Warm warm[kPageSize];
    Cold cold[kPageSize];
  };

  enum class Outcome : uint8_t { Pending, Completed, Killed };
  struct WaitRecord {
    TweenKey tween;
    uint32_t generation = 1;
    Outcome outcome = Outcome::Pending;
    bool used = false;
  };

  Hot& hot(uint32_t i) { return pages_[i >> kPageBits]->hot[i & (kPageSize - 1)]; }
  Setter& setter(uint32_t i) { return pages_[i >> kPageBits]->setter[i & (kPageSize - 1)]; }
  Warm& warm(uint32_t i) { return pages_[i >> kPageBits]->warm[i & (kPageSize - 1)]; }
  Cold& cold(uint32_t i) { return pages_[i >> kPageBits]->cold[i & (kPageSize - 1)]; }
  const Hot& hot(uint32_t i) const { return pages_[i >> kPageBits]->hot[i & (kPageSize - 1)]; }
  const Warm& warm(uint32_t i) const { return pages_[i >> kPageBits]->warm[i & (kPageSize - 1)]; }
  const Cold& cold(uint32_t i) const { return pages_[i >> kPageBits]->cold[i & (kPageSize - 1)]; }
  TweenKey KeyOf(uint32_t i) const { return {i, warm(i).generation}; }

  // Fields kept in two places: the value in TweenWarm, what a step needs of it in TweenHot.
  void SetDuration(uint32_t i, float seconds);
  void SetDelayLeft(uint32_t i, float seconds);
  /// The loop count and type decide the direction, which TweenHot keeps as a flag.
  void SetLoopsDone(uint32_t i, int32_t n);
  void SetLoopType(uint32_t i, LoopType type);
  void SetOvershoot(uint32_t i, float overshoot);
  float Overshoot(const Hot& s) const {
    return s.flags & detail::flag::kCustomOvershoot ? warm(s.index).overshoot : kDefaultOvershoot;
  }
  /// The slot of a live tween, or kNoSlot.
  uint32_t Find(TweenKey key) const;
  /// The running engine and the slot of a live tween in it, or kNoSlot.
  static uint32_t Lookup(TweenKey key, TweenEngine*& engine);
  /// The outermost sequence holding `i`, or `i` itself.
  uint32_t Root(uint32_t i);

  // Pool and lists (TweenEngine.cpp).
  uint32_t NewSlot(Kind kind, float seconds);
  /// A tween that writes to `transform`, which is also its target.
  uint32_t NewTransformTween(Kind kind, Transform& transform, float seconds);
  void Recycle(uint32_t i);
  /// Lends slot `i` (a path tween) a free curve, or a new one as roomy as the longest path yet.
  PathCurve& LendPath(uint32_t i, std::size_t points, int resolution);
  void Unlist(uint32_t index);
  /// Visits the listed top-level tweens once each, also during the walk.
  template <class F>
  void ForEachListed(F&& visit);

  // Stepping (TweenStep.cpp).
  /// Steps the plain tweens (started, playing, between their ends, nothing to run but a setter) from
  /// `read` on while they have the kind K, the ease E (kRunEase: the first one's, chosen per step)
  /// and a target or none as `Targeted` says; returns where it stopped, `read` itself when that tween
  /// is not one.
  static constexpr int kRunEase = -1;
  template <Kind K, int E, bool Targeted>
  std::size_t StepRun(Hot** list, std::size_t read, std::size_t count, std::size_t& write, float deltaSeconds);
  template <Kind K, bool Targeted>
  std::size_t StepRunEased(Ease ease, Hot** list, std::size_t read, std::size_t count, std::size_t& write,
                           float deltaSeconds);
  std::size_t StepRunOf(const Hot& first, Hot** list, std::size_t read, std::size_t count, std::size_t& write,
                        float deltaSeconds);
  void Advance(uint32_t i, float seconds);
  void AdvanceValue(uint32_t i, float seconds);
  /// Reads the start value; false when the target is gone (the tween is then killed).
  bool Startup(uint32_t i);
  void CaptureFrom(uint32_t i);
  float Distance(uint32_t i) const;
  void ResolveSpeed(uint32_t i);
  /// Applies the value at the current position and loop; false when the target is gone.
  bool Apply(uint32_t i);
  void ApplyProgress(uint32_t i, float u);
  /// Moves the values on by `times` loops' change (Incremental loops; negative undoes).
  void Shift(uint32_t i, int times);
  bool TargetGone(const Hot& s) const { return s.target.generation != 0 && !ObjectTable::IsAlive(s.target); }
  void Finish(uint32_t i);

  // Sequences (TweenSequence.cpp).
  void AdvanceSequence(uint32_t i, float seconds);
  void MoveSequenceTo(uint32_t i);
  void Goto(uint32_t i, float from, float to);
  void Rewind(uint32_t i);
  void Seek(uint32_t i, float local);
  float FullDuration(uint32_t i) const;
  void Nest(uint32_t sequence, uint32_t child, float at);

  // Control (TweenEngine.cpp).
  void KillNow(uint32_t i);
  void CompleteNow(uint32_t i);
  void RestartNow(uint32_t i);
  void BumpEpoch(uint32_t i);
  void FireComplete(uint32_t i);
  void FireUpdate(uint32_t i);
  bool Matches(uint32_t i, ObjectId target, const TweenId* id);
  /// Acts on the tweens matching `target` or `id`, or on all when neither is given.
  enum class GroupAction : uint8_t { Kill, Complete, Pause, Play, Restart, Count };
  int ForGroup(ObjectId target, const TweenId* id, GroupAction action);

  // Routine waits (TweenEngine.cpp).
  uint32_t NewWait(TweenKey tween);
  Outcome WaitOutcome(uint32_t record, uint32_t generation) const;
  void FreeWait(uint32_t record, uint32_t generation);
  void Notify(TweenKey tween, Outcome outcome);

  static inline uint32_t nextEpoch_ = 1;

  Defaults defaults_;
  uint32_t epoch_;  // tells apart engines that come and go at the same address
  std::vector<std::unique_ptr<Page>> pages_;
  std::vector<uint32_t> free_;
  // Path tweens borrow their curves from here and give them back, buffers and all, when recycled:
  // a new path tween reuses the buffers of one that ended, whichever slot either had.
  std::deque<PathCurve> paths_;  // a deque: curves never move while lent
  std::vector<PathCurve*> freePaths_;
  std::size_t longestPath_ = 0;  // waypoints
  int finestPath_ = 1;           // samples a segment
  // Slots never move, so the lists hold them directly; &hole_ marks a tween taken out mid-walk.
  Hot hole_;
  std::vector<Hot*> active_;   // top-level tweens in start order
  std::vector<Hot*> pending_;  // started during the walk
  std::vector<TweenKey> group_;    // matches of a group call, used as a stack by nested calls
  std::vector<WaitRecord> waits_;
  std::vector<uint32_t> freeWaits_;
  uint32_t slotCount_ = 0;
  std::size_t alive_ = 0;
  std::size_t waitsUsed_ = 0;
  std::size_t walkRead_ = 0;
  std::size_t walkWrite_ = 0;
  bool walking_ = false;
};

}  // namespace platform
