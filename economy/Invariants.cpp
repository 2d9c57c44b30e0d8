/*
 * Gathers evidence while a run goes on and judges it at the end. Check rebuilds the list of who
 * holds which pickable, looks each pickable up in it and appends one row of engine counts;
 * NoteProgress times how long the books stand still. Faults are kept from the first sighting, so
 * later checks cannot replace them. Verdicts then reads all this, together with the ledger,
 * without changing it.
 */
#include "economy/Invariants.h"

#include <algorithm>
#include <cstdio>

#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/Pickable.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pools/PickablePoolerSO.h"
#include "economy/EconomyLedger.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

namespace economy {

using Vantelo::Pickables::Pickable;

namespace {

/// A run needs this many checks before the growth of a count can be judged.
constexpr std::size_t kChecksToJudgeGrowth = 24;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

// A null item adds no holding, so an empty reference in a queue or stack is never taken for a
// pickable.
void Invariants::Hold(const Pickable* item, Place place, const void* holder) {
  if (item) holdings_.push_back({item, place, holder});
}

std::string Invariants::Describe(const Pickable& item) {
  const Vantelo::Pools::PickablePoolerSO* pool = item.Pool();
  return "\"" + item.gameObject().Name() + "\" of " + (pool ? pool->AssetPath() : std::string("no pool"));
}

// An item names at most one pool, so the item count also bounds the distinct pools. One holding
// per item is enough while no item is held twice.
void Invariants::MakeRoom(const platform::Engine& engine) {
  const auto items = static_cast<std::size_t>(engine.CountObjectsOfType<Pickable>(true));
  items_.reserve(items);
  holdings_.reserve(items);
  pools_.reserve(items);
  collectors_.reserve(static_cast<std::size_t>(engine.CountObjectsOfType<Vantelo::Pickables::PickableCollectorBase>(true)));
  carriers_.reserve(static_cast<std::size_t>(engine.CountObjectsOfType<Vantelo::InventoryManager>(true)));
}

void Invariants::Check(platform::Engine& engine) {
  ++checks_;
  const double now = engine.Now();
  engine.FindObjectsOfType(items_, true);
  holdings_.clear();
  pools_.clear();
  // Pools are reached through the items that name them. Each is listed once: a pool visited twice
  // would have its queue counted double and its idle items reported in two places.
  for (const Pickable* item : items_)
    if (const auto* pool = item->Pool(); pool && std::find(pools_.begin(), pools_.end(), pool) == pools_.end())
      pools_.push_back(pool);

  std::size_t pooled = 0;
  for (const auto* pool : pools_) {
    const std::size_t queued = pool->QueuedCount();
    pooled += queued;
    // One copy above the maximum is still accepted: with a MaxSize of 10, 11 idle copies pass and
    // 12 are a fault.
    if (queued > static_cast<std::size_t>(pool->MaxSize()) + 1 && !poolFault_.Seen())
      poolFault_ = {pool->AssetPath() + " keeps " + std::to_string(queued) + " idle copies, more than its " +
                        std::to_string(pool->MaxSize()) + " + 1",
                    now};
    for (std::size_t i = 0; i < queued; ++i) Hold(pool->QueuedAt(i).Get(), Place::Pool, pool);
  }
  engine.FindObjectsOfType(collectors_, true);
  // A factory is a zone with a second list, its intake. An item found in both lists gets two
  // holdings and is reported below as being in two places.
  for (const auto* zone : collectors_) {
    for (const auto& item : zone->Stacked()) Hold(item.Get(), Place::Ground, zone);
    if (const auto* factory = dynamic_cast<const Vantelo::Pickables::PickableCollectorStockpiler*>(zone))
      for (const auto& item : factory->UnmodifiedItems()) Hold(item.Get(), Place::Factory, zone);
  }
  engine.FindObjectsOfType(carriers_, true);
  // Both inventories of a carrier are walked under the same place, so an item in the visible and
  // the invisible one at once counts as two holdings.
  for (auto* carrier : carriers_)
    for (const Vantelo::InventoryBase* inventory : {static_cast<const Vantelo::InventoryBase*>(&carrier->Visible()),
                                                    static_cast<const Vantelo::InventoryBase*>(&carrier->Invisible())})
      for (const auto& [kind, stack] : inventory->Pickables())
        for (const auto& item : stack) Hold(item.Get(), Place::Carried, carrier);
  // Brings the holdings of one item together, which the equal_range below depends on. Sorting by
  // place within an item only settles the order in which a fault names the places.
  std::sort(holdings_.begin(), holdings_.end(),
            [](const Holding& a, const Holding& b) { return a.item != b.item ? a.item < b.item : a.place < b.place; });

  // Counted afresh at each check. An item found in no place or in several enters none of these
  // counts, so after such a fault Total() is smaller than the number of items.
  where_ = {};
  for (const Pickable* item : items_) {
    // Holding's operator< compares items alone, so the place and holder of this probe do not
    // matter.
    const auto [first, last] = std::equal_range(holdings_.begin(), holdings_.end(), Holding{item, Place::Pool, nullptr});
    const auto places = last - first;
    if (places == 1) {
      switch (first->place) {
        case Place::Pool: ++where_.pooled; break;
        case Place::Ground: ++where_.onGround; break;
        case Place::Factory: ++where_.inFactories; break;
        case Place::Carried: ++where_.carried; break;
      }
      if (first->place == Place::Pool && item->gameObject().ActiveSelf() && !placeFault_.Seen())
        placeFault_ = {Describe(*item) + " is active while its pool keeps it for reuse", now};
      continue;
    }
    // Tweens are asked about only for items without a holder; an item that is held while it still
    // moves counts at its holder.
    if (places == 0) {
      // Between two holders an item is on a tween: thrown to a seller, shrinking into its pool (also
      // under a station the board has just switched off).
      if (platform::Tween::IsTweening(item->transform())) {
        ++where_.inFlight;
        continue;
      }
      if (!placeFault_.Seen())
        placeFault_ = {Describe(*item) + " is in no place: no pool, stack, intake or carrier holds it", now};
      continue;
    }
    if (!placeFault_.Seen()) {
      static const char* const kPlaceNames[] = {"its pool", "a ground stack", "a factory's intake", "a carrier"};
      std::string where;
      for (auto h = first; h != last; ++h) where += (where.empty() ? "" : ", ") + std::string(kPlaceNames[static_cast<int>(h->place)]);
      placeFault_ = {Describe(*item) + " is in " + std::to_string(places) + " places at once: " + where, now};
    }
  }
  // The values follow the field order of LoadSample. The counts share one type, so a swapped pair
  // would still compile and be judged under the wrong name.
  load_.push_back({now, engine.Tweens().AliveCount(), engine.Routines().RunningCount(), engine.Delayed().PendingCount(), pooled});
}

void Invariants::NoteProgress(const EconomyLedger& ledger, double now) {
  if (!ledger.Opened()) return;
  now_ = now;
  const int64_t sold = ledger.HelicoptersSold(), spent = ledger.Spending();
  // Between two levels no level is followed: the one handed over to counts once it opens.
  const int level = ledger.Level() >= 0 ? ledger.Level() : level_;
  // The first look after the books open enters here through following_, so the time before it
  // never counts as a stall. The money is noted along with the time, as any stall that follows
  // starts from this moment.
  if (!following_ || sold != sold_ || spent != spent_ || level != level_) {
    following_ = true;
    sold_ = sold;
    spent_ = spent;
    level_ = level;
    progressAt_ = now;
    moneyWhenStalled_ = ledger.Money();
  }
  sales_ = ledger.HelicoptersSold();
  // With the last progress at 120 s and a look every 10 s, the look at 720 s measures 600, which
  // is still allowed; the one at 730 s measures 610 and marks 120 as overlong. A stretch is
  // measured up to the last look without progress, not to the sale that ends it.
  if (now - progressAt_ > stall_) {
    stall_ = now - progressAt_;
    stallFrom_ = progressAt_;
  }
  // Set once: stall_ and stallFrom_ may move on to a longer stretch later, while this keeps the
  // start of the first one over the limit.
  if (stall_ > kLongestStall && overlongFrom_ < 0) overlongFrom_ = stallFrom_;
}

Verdict Invariants::Progress() const {
  Verdict v;
  v.name = "yardProgresses";
  // Without followed books the verdict keeps its default of ok.
  if (!following_) {
    v.detail = "no level's books were followed";
    return v;
  }
  const std::string allowed = Seconds(kLongestStall);
  if (overlongFrom_ < 0) {
    v.detail = "the longest stretch without a sale or a purchase: " + Seconds(stall_) + ", from " + Seconds(stallFrom_) +
               " (at most " + allowed + " allowed); " + std::to_string(sales_) + " sales";
    return v;
  }
  v.ok = false;
  // The first overlong stretch, to its end or to the end of the run.
  const bool lasted = progressAt_ <= overlongFrom_;
  // Any later progress moves progressAt_ past overlongFrom_. The end time and the money are
  // therefore given only while that first stretch still lasts, since afterwards they belong to
  // another one.
  v.detail = "no sale and no purchase from " + Seconds(overlongFrom_) + (lasted ? " to the end at " + Seconds(now_) : "") +
             ", more than " + allowed + "; " + std::to_string(sales_) + " sales in all" +
             (lasted ? ", money " + std::to_string(moneyWhenStalled_) + " since" : "");
  return v;
}

// `count` picks the column of load_ to judge, so one rule serves pools, tweens, routines and
// delayed calls.
Verdict Invariants::Growth(const char* name, std::size_t LoadSample::*count, std::size_t slack) const {
  Verdict v;
  v.name = name;
  const std::size_t n = load_.size();
  std::size_t most = 0;
  for (const LoadSample& s : load_) most = std::max(most, s.*count);
  // Too short a run passes. The minimum also makes a quarter at least 6 rows, so the median below
  // always has a value to take.
  if (n < kChecksToJudgeGrowth) {
    v.detail = "at most " + std::to_string(most) + " at once; " + std::to_string(n) + " checks are too few to judge growth (" +
               std::to_string(kChecksToJudgeGrowth) + " needed)";
    return v;
  }
  // The first quarter warms up; the second shows the steady state, bursts included. A count that
  // grows without bound runs in the last quarter, as a rule, above the second's bursts; one that
  // comes and goes does not.
  const std::size_t quarter = n / 4;
  std::size_t early = 0;
  for (std::size_t i = quarter; i < 2 * quarter; ++i) early = std::max(early, load_[i].*count);
  std::vector<std::size_t> last;
  last.reserve(quarter);
  for (std::size_t i = n - quarter; i < n; ++i) last.push_back(load_[i].*count);
  // The upper median: a burst in fewer than half of the last rows does not decide the verdict.
  std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(last.size() / 2), last.end());
  const std::size_t late = last[last.size() / 2];
  // With 40 checks, rows 10 to 19 set the bound and rows 30 to 39 are tested. A peak of 20 and a
  // slack of 16 allow 20 + 10 + 16 = 46. The slack matters for small counts: a peak of 0 would
  // otherwise allow nothing.
  const std::size_t allowed = early + early / 2 + slack;
  v.ok = late <= allowed;
  v.detail = "at most " + std::to_string(early) + " at once in the second quarter of the run, " + std::to_string(late) +
             " typically in the last (" + (v.ok ? "within " : "more than ") + std::to_string(allowed) + "); " +
             std::to_string(most) + " at most";
  return v;
}

std::vector<Verdict> Invariants::Verdicts(const EconomyLedger& ledger, int errorsLogged, const std::string& firstError) const {
  std::vector<Verdict> verdicts;
  {
    Verdict v;
    v.name = "moneyBalances";
    const int64_t expected = ledger.Opening() + ledger.Income() - ledger.Spending();
    // Compares two accounts of the same money: what passed through the variable, and what sales,
    // items and purchases explain. A gap between them fails the verdict even if the balance was
    // never seen off.
    const bool throughVariable = ledger.Credited() == ledger.Income() && ledger.Debited() == ledger.Spending();
    v.ok = ledger.FirstUnbalancedAt() < 0 && throughVariable;
    v.detail = "money " + std::to_string(ledger.Money()) + (v.ok ? " = " : ", where ") + std::to_string(ledger.Opening()) +
               " at the start + " + std::to_string(ledger.Income() - ledger.ItemIncome()) + " from " +
               std::to_string(ledger.HelicoptersSold()) + " sales + " + std::to_string(ledger.ItemIncome()) +
               " from items sold at the sellers - " + std::to_string(ledger.Spending()) + " on upgrades and unlocks" +
               (v.ok ? "" : " = " + std::to_string(expected)) + "; the money variable took in " +
               std::to_string(ledger.Credited()) + " and paid out " + std::to_string(ledger.Debited());
    if (ledger.FirstUnbalancedAt() >= 0)
      v.detail += "; first off by " + std::to_string(ledger.FirstUnbalanced()) + " at " + Seconds(ledger.FirstUnbalancedAt());
    if (!ledger.Opened()) v.detail = "no level's money was followed";
    verdicts.push_back(std::move(v));
  }
  {
    Verdict v;
    v.name = "pickablesInOnePlace";
    v.ok = !placeFault_.Seen();
    v.detail = v.ok ? std::to_string(checks_) + " checks; at the last, " + std::to_string(where_.Total()) + " items: " +
                          std::to_string(where_.pooled) + " pooled, " + std::to_string(where_.onGround) + " on the ground, " +
                          std::to_string(where_.inFactories) + " in factories, " + std::to_string(where_.carried) +
                          " carried, " + std::to_string(where_.inFlight) + " in flight"
                    : "at " + Seconds(placeFault_.at) + ": " + placeFault_.what;
    verdicts.push_back(std::move(v));
  }
  {
    // Two tests in one verdict. A pool over its maximum fails it whatever the growth says, and
    // growth can fail it while every pool keeps within its maximum.
    Verdict v = Growth("poolsBounded", &LoadSample::pooled, 16);
    if (poolFault_.Seen()) {
      v.ok = false;
      v.detail = "at " + Seconds(poolFault_.at) + ": " + poolFault_.what + "; idle copies " + v.detail;
    } else {
      v.detail = "every pool within its maximum; idle copies " + v.detail;
    }
    verdicts.push_back(std::move(v));
  }
  verdicts.push_back(Growth("tweensBounded", &LoadSample::tweens, 16));
  verdicts.push_back(Growth("routinesBounded", &LoadSample::routines, 8));
  verdicts.push_back(Growth("delayedCallsBounded", &LoadSample::delayedCalls, 8));
  verdicts.push_back(Progress());
  {
    Verdict v;
    v.name = "noErrors";
    v.ok = errorsLogged == 0;
    v.detail = v.ok ? "no error logged"
                    : std::to_string(errorsLogged) + (errorsLogged == 1 ? " error" : " errors") + " logged, the first: " + firstError;
    verdicts.push_back(std::move(v));
  }
  return verdicts;
}

}  // namespace economy
