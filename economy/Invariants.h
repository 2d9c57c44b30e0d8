#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Engine;
}
namespace Vantelo {
class InventoryManager;
}
namespace Vantelo::Pickables {
class Pickable;
class PickableCollectorBase;
}
namespace Vantelo::Pools {
class PickablePoolerSO;
}

namespace economy {

class EconomyLedger;

/// The verdict on one invariant over a run.
struct Verdict {
  /// "moneyBalances", "pickablesInOnePlace", "poolsBounded", "tweensBounded", "routinesBounded",
  /// "delayedCallsBounded", "yardProgresses", "noErrors".
  const char* name = "";
  bool ok = true;
  /// What was seen: the figures behind a kept invariant, or what broke, where and when.
  std::string detail;
};

/// What the engine holds that a sound run keeps steady, at one check.
struct LoadSample {
  double seconds = 0;
  std::size_t tweens = 0, routines = 0, delayedCalls = 0, pooled = 0;
};

/// Where the pickables were at the latest check.
struct Whereabouts {
  int pooled = 0, onGround = 0, inFactories = 0, carried = 0, inFlight = 0;
  int Total() const { return pooled + onGround + inFactories + carried + inFlight; }
  /// Items out of their pools: the items in play.
  int InPlay() const { return onGround + inFactories + carried + inFlight; }
};

/// The invariants of a run of the simulator, beside the books of EconomyLedger: every pickable is in
/// exactly one place (its pool, a zone's ground stack, a factory's intake, a carrier, or a flight
/// between them); each pool keeps at most its maximum idle copies and the pools, live tweens,
/// routines and delayed calls do not grow over the run; the yard keeps selling or buying; and no
/// error was logged. `Check` and `NoteProgress` look at one moment; `Verdicts` judges the run. A
/// check allocates only while the yard holds more than it ever held before.
class Invariants {
 public:
  /// The longest a yard may go without a sale or a purchase, in simulated seconds. A sound run sells
  /// a helicopter every minute or so and buys more often.
  static constexpr double kLongestStall = 600;

  /// Room for the checks of a run this long.
  void Reserve(std::size_t checks) { load_.reserve(checks); }
  /// Room for a check of what the loaded scenes hold (a level has just gone live), so checks in play
  /// take nothing from the heap while the yard holds no more than that.
  void MakeRoom(const platform::Engine& engine);
  /// Looks at every pickable and pool now and keeps the engine's counts.
  void Check(platform::Engine& engine);
  /// Looks at the books now: a sale, a purchase (an upgrade, an unlock payment) or a level handed
  /// over since the last look is progress. The clock runs from the moment a level's books open.
  void NoteProgress(const EconomyLedger& ledger, double now);
  const Whereabouts& LastWhereabouts() const { return where_; }
  const std::vector<LoadSample>& Load() const { return load_; }

  /// The verdicts of the run, with its books, the errors it logged and the first of them.
  std::vector<Verdict> Verdicts(const EconomyLedger& ledger, int errorsLogged, const std::string& firstError) const;

 private:
  enum class Place : unsigned char { Pool, Ground, Factory, Carried };
  struct Holding {
    const Vantelo::Pickables::Pickable* item;
    Place place;
    const void* holder;
    /// By item only, for looking an item's holdings up.
    bool operator<(const Holding& other) const { return item < other.item; }
  };
  /// The first fault of its kind, in words, and when it was seen.
  struct Fault {
    std::string what;
    double at = -1;
    bool Seen() const { return at >= 0; }
  };
  void Hold(const Vantelo::Pickables::Pickable* item, Place place, const void* holder);
  static std::string Describe(const Vantelo::Pickables::Pickable& item);
  Verdict Growth(const char* name, std::size_t LoadSample::*count, std::size_t slack) const;
  Verdict Progress() const;

  std::vector<Vantelo::Pickables::Pickable*> items_;
  std::vector<Vantelo::Pickables::PickableCollectorBase*> collectors_;
  std::vector<Vantelo::InventoryManager*> carriers_;
  std::vector<Holding> holdings_;
  std::vector<const Vantelo::Pools::PickablePoolerSO*> pools_;
  std::vector<LoadSample> load_;
  Whereabouts where_;
  int checks_ = 0;
  Fault placeFault_, poolFault_;

  /// Progress: what the books showed at the last progress, when that was, and the longest stretch
  /// without any (its start and length), the last one counted while it lasts.
  bool following_ = false;
  int64_t sold_ = 0, spent_ = 0;
  int level_ = -1;
  double progressAt_ = 0, now_ = 0;
  double stallFrom_ = 0, stall_ = 0;
  /// The first stretch longer than allowed: from when, and the money then.
  double overlongFrom_ = -1;
  int moneyWhenStalled_ = 0;
  int sales_ = 0;
};

}  // namespace economy
