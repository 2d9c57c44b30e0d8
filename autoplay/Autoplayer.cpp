#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>

#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace autoplay {

using platform::PointerEvent;
using platform::Vec2;

namespace {

/// Close enough to where the bot means to stand, in world units.
constexpr float kArrived = 0.2f;
/// Pushed this far off its spot, the worker walks back.
constexpr float kDrifted = 0.9f;
/// A waypoint counts as passed this close.
constexpr float kPassed = 0.3f;
/// Seconds between two headway checks, and the least way the worker must make in them.
constexpr double kHeadwaySeconds = 0.75;
constexpr float kHeadway = 0.15f;
/// A zone given up on is left alone for this long.
constexpr double kShunSeconds = 5;
/// Slowing down for the last stretch: the worker reaches its spot at no less than this share of
/// its speed, from a quarter second of walking away.
constexpr float kLeastDeflection = 0.35f;
constexpr float kSlowingSeconds = 0.25f;
constexpr float kSlowingSecondsElsewhere = 0.06f;
/// The drag of a full deflection, in pixels past the joystick's range, so it is full whatever the range.
constexpr float kDragBeyond = 1.25f;
/// How far inside a zone's edge the worker stands to feed it, in world units.
constexpr float kStepInside = 0.4f;
/// Kept between a worker feeding a zone and any other zone, and the steps by which it moves in to keep it.
constexpr float kClearOfNeighbours = 0.05f;
constexpr float kCellStep = 0.1f;

}  // namespace

const char* TaskName(TaskKind kind) {
  switch (kind) {
    case TaskKind::Idle: return "idle";
    case TaskKind::CollectIron: return "collectIron";
    case TaskKind::CollectBoxes: return "collectBoxes";
    case TaskKind::Feed: return "feed";
    case TaskKind::Deliver: return "deliver";
    case TaskKind::Sell: return "sell";
    case TaskKind::Upgrade: return "upgrade";
    case TaskKind::Unlock: return "unlock";
    case TaskKind::FollowArrow: return "followArrow";
    case TaskKind::WaitForIron: return "waitForIron";
    case TaskKind::Count: break;
  }
  return "?";
}

Autoplayer::Autoplayer(platform::Engine& engine, uint64_t seed) : engine_(engine), random_(seed ^ 0x9e3779b97f4a7c15ull) {
  // A straightened route has a handful of waypoints; room for many more, so planning never allocates.
  route_.reserve(256);
  // A player's own order among upgrades of one price.
  for (int i = 2; i > 0; --i) std::swap(upgradeOrder_[i], upgradeOrder_[static_cast<int>(Random01() * (i + 1)) % (i + 1)]);
}

double Autoplayer::Random01() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

Vec2 Autoplayer::Anchor() const {
  // Low in the middle of the screen, clear of the upgrade panel on the right.
  return {engine_.ScreenWidth() * 0.5f, engine_.ScreenHeight() * 0.28f};
}

void Autoplayer::Poll(double now, std::vector<PointerEvent>& out) {
  now_ = now;
  ++frame_;
  // A yard gone (handed over) is looked for again, but not in every frame of a load.
  if (!view_.Ready() && frame_ % 10 != 1) {
    Release(out);
    return;
  }
  if (!view_.Refresh(engine_)) {
    Release(out);
    tapFrame_ = 0;
    return;
  }
  if (view_.Scans() != seenScans_) {
    seenScans_ = view_.Scans();
    task_ = Task{};
    hasRoute_ = false;
    tapFrame_ = 0;
    shunnedUntil_.assign(view_.Zones().size(), 0.0);
  }
  Execute(out);
}

// ---- Deciding ----------------------------------------------------------------------------------

bool Autoplayer::ZoneHoldsArrow(int zone) const {
  const platform::Transform* target = view_.ArrowTarget();
  if (!target || zone < 0) return false;
  const platform::Vec3 p = target->Position();
  return view_.Zones()[zone].footprint.Contains({p.x, p.z}, 0.3f);
}

template <class F>
int Autoplayer::BestZone(ZoneKind kind, F useful) const {
  const Vec2 here = view_.WorkerPosition();
  int best = -1;
  int bestValue = 0;
  bool bestArrow = false;
  float bestDistance = 0;
  const auto& zones = view_.Zones();
  for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
    if (zones[i].kind != kind || !zones[i].Open() || shunnedUntil_[i] > now_) continue;
    const int value = useful(i);
    if (value <= 0) continue;
    const bool arrow = ZoneHoldsArrow(i);
    const float distance = glm::distance(here, zones[i].Centre());
    const bool better = best < 0 || (arrow != bestArrow ? arrow
                                                         : value != bestValue ? value > bestValue : distance < bestDistance);
    if (better) {
      best = i;
      bestValue = value;
      bestArrow = arrow;
      bestDistance = distance;
    }
  }
  return best;
}

void Autoplayer::Start(TaskKind kind, int zone, int amount, int colour) {
  task_ = Task{};
  task_.kind = kind;
  task_.zone = zone;
  task_.amount = amount;
  task_.colour = colour;
  task_.point = zone >= 0 ? view_.Zones()[zone].Centre() : view_.WorkerPosition();
  if (kind == TaskKind::Feed) task_.point = JustInside(zone, view_.WorkerPosition());
  task_.active = true;
  // Counted from the decision: a zone serves the worker from the moment it touches it.
  task_.baseline = task_.lastValue = Watched();
  hasRoute_ = false;
  stuckOnTask_ = 0;
}

Vec2 Autoplayer::JustInside(int zoneIndex, Vec2 from) const {
  // An intake takes an iron every period from the moment the worker touches it until it has left:
  // the worker steps in just past the edge it comes from, where its capsule is well inside.
  const Footprint& zone = view_.Zones()[zoneIndex].footprint;
  const Vec2 towards = from - zone.centre;
  if (glm::length(towards) < 1e-3f) return zone.centre;
  const Vec2 dir = glm::normalize(towards);
  const Vec2 local{glm::dot(dir, zone.axisX), glm::dot(dir, zone.axisZ)};
  float reach = std::numeric_limits<float>::max();
  if (std::abs(local.x) > 1e-4f) reach = std::min(reach, (zone.halfSize.x - kStepInside) / std::abs(local.x));
  if (std::abs(local.y) > 1e-4f) reach = std::min(reach, (zone.halfSize.y - kStepInside) / std::abs(local.y));
  // Within the tutorial's reach of the middle, so its arrow moves on.
  reach = std::clamp(reach, 0.0f, TutorialTargetUpdater::REACH_DISTANCE * 0.6f);
  // Further in where a neighbouring zone would touch a worker standing there, as near as it stops:
  // an iron pick-up beside the intake would hand back each iron the intake takes, for good.
  const float touch = view_.WorkerRadius() + kArrived + kClearOfNeighbours;
  auto touchesAnother = [&](Vec2 p) {
    const auto& zones = view_.Zones();
    for (int i = 0; i < static_cast<int>(zones.size()); ++i)
      if (i != zoneIndex && zones[i].Open() && zones[i].footprint.Contains(p, touch)) return true;
    return false;
  };
  while (reach > 0 && touchesAnother(zone.centre + dir * reach)) reach = std::max(0.0f, reach - kCellStep);
  return zone.centre + dir * reach;
}

bool Autoplayer::FollowArrow() {
  const platform::Transform* arrow = view_.ArrowTarget();
  if (!arrow) return false;
  const platform::Vec3 p = arrow->Position();
  if (glm::distance(view_.WorkerPosition(), Vec2(p.x, p.z)) <= TutorialTargetUpdater::REACH_DISTANCE * 0.5f) return false;
  Start(TaskKind::FollowArrow, -1);
  task_.point = {p.x, p.z};
  return true;
}

bool Autoplayer::TryPurchase() {
  const int money = view_.Money();
  int bestPrice = 0;
  int bestZone = -1;
  int bestUpgrade = -1;
  // Unlocks first among equals: they open the yard.
  const auto& zones = view_.Zones();
  for (int i = 0; i < static_cast<int>(zones.size()); ++i) {
    const Vantelo::Unlocker* unlocker = zones[i].unlocker.Get();
    if (zones[i].kind != ZoneKind::Unlocker || !unlocker || !zones[i].Open() || shunnedUntil_[i] > now_) continue;
    // Those paid in iron by their factory are not for money.
    if (!unlocker->CanWork() || !unlocker->Enabled() || unlocker->pickableCollectorStockpiler) continue;
    const int rest = unlocker->RequiredResource() - unlocker->CollectedResource();
    if (rest <= 0 || rest > money) continue;
    if (bestZone < 0 || rest < bestPrice) {
      bestZone = i;
      bestPrice = rest;
    }
  }
  const UpgradeArea* area = view_.Upgrades();
  const int areaZone = view_.ZoneOf(ZoneKind::UpgradeArea);
  if (area && areaZone >= 0 && zones[areaZone].Open() && shunnedUntil_[areaZone] <= now_)
    for (int k : upgradeOrder_)
      for (const UpgradeButton& b : view_.Buttons()) {
        if (static_cast<int>(b.kind) != k || !b.button) continue;
        const int price = YardView::UpgradePrice(*area, b.kind);
        if (price > money || (bestZone >= 0 && price >= bestPrice)) continue;
        bestZone = areaZone;
        bestPrice = price;
        bestUpgrade = k;
      }
  if (bestZone < 0) return false;
  if (bestUpgrade >= 0) {
    Start(TaskKind::Upgrade, bestZone);
    task_.upgrade = static_cast<UpgradeButton::Kind>(bestUpgrade);
  } else {
    Start(TaskKind::Unlock, bestZone);
  }
  return true;
}

void Autoplayer::PlanNext() {
  // What the yard holds of each colour: on the worker, on the factory's output stack, in its intake.
  std::array<int, kColours> need{}, ahead{}, now{}, carried{};
  const auto& zones = view_.Zones();
  int demand = 0, demandNow = 0;
  for (int c = 0; c < kColours; ++c) {
    const int intake = view_.ZoneOf(ZoneKind::Intake, c);
    if (intake < 0 || view_.ZoneOf(ZoneKind::Station, c) < 0) continue;
    const auto* factory = zones[intake].factory.Get();
    carried[c] = view_.CarriedBoxes(c);
    const int pipeline = carried[c] + (factory ? static_cast<int>(factory->SpawnedCount() + factory->UnmodifiedCount()) : 0);
    need[c] = view_.BoardNeeds(c);
    now[c] = need[c] - pipeline;
    // One helicopter ahead, so the factories work while the worker sells and shops.
    ahead[c] = need[c] + view_.BoardTotal(c) - pipeline;
    demand += std::max(0, ahead[c]);
    demandNow += std::max(0, now[c]);
  }
  const int carriedIron = view_.CarriedIron();
  const int room = view_.FreeRoom();
  // The forklift sets off only when a factory takes an iron while few are about (its
  // IRONS_LEFT_FOR_NEXT_TRIP or fewer: on the piles, carried, waiting in the intakes). So the worker
  // keeps its last irons while more are about:
  // fed once the intakes have worked theirs down and the piles are gone, they call the next load. Fed
  // earlier, nothing would call it when the rest is used up, and the yard would wait for iron for
  // ever. Four are kept: an intake takes iron from the moment the worker
  // touches it to the moment it has left, one or two more than meant; and while they are kept, an
  // intake is visited for two or more.
  int onPiles = 0, inIntakes = 0;
  for (const Zone& z : zones) {
    // A pile counts while it is there, also while the forklift has its pick-up closed.
    if (z.kind == ZoneKind::IronPickUp && z.source && z.source->gameObject().ActiveInHierarchy())
      onPiles += static_cast<int>(z.source->SpawnedCount());
    if (z.kind == ZoneKind::Intake && z.factory) inIntakes += static_cast<int>(z.factory->UnmodifiedCount());
  }
  const int keep = carriedIron + inIntakes + onPiles > static_cast<int>(ForkliftBehaviour::IRONS_LEFT_FOR_NEXT_TRIP) ? 4 : 0;
  const int spare = std::max(0, carriedIron - keep);
  const int iron = keep > 0 && spare < 2 ? 0 : spare;
  // Only the spare irons meet the factories' demand: the kept ones wait for the piles to run down.
  // Counted against it, they would leave a worker with one spare iron, too few to feed, waiting on
  // what it keeps beside a full pile.
  demand -= spare;
  demandNow -= spare;

  // The sale and the shopping come first: that is what the yard is for.
  const int sell = view_.ZoneOf(ZoneKind::SellArea);
  if (sell >= 0 && view_.SaleWaiting() && shunnedUntil_[sell] <= now_) return Start(TaskKind::Sell, sell);
  if (TryPurchase()) return;

  auto intakeWithRoom = [&](int i) {
    const auto* f = zones[i].factory.Get();
    return f && static_cast<int>(f->UnmodifiedCount()) < f->RowColumnHeight.GetCapacity();
  };
  struct Option {
    TaskKind kind;
    int zone;
    int amount;
    int colour;
  };
  std::array<Option, 8> options;
  int count = 0;
  auto add = [&](TaskKind kind, int zone, int amount, int colour) {
    if (zone >= 0 && (amount > 0 || kind == TaskKind::Deliver)) options[count++] = {kind, zone, amount, colour};
  };
  // Boxes the board takes, to their stations.
  if (const int z = BestZone(ZoneKind::Station, [&](int i) {
        const int c = zones[i].colour;
        return carried[c] > 0 && need[c] > 0 ? 1 : 0;
      });
      z >= 0)
    add(TaskKind::Deliver, z, 0, zones[z].colour);
  // Iron, when there is some to pick up: what the factories lack, and as much ahead as fits.
  const int ironSource = demand > 0 && room > 0 ? BestZone(ZoneKind::IronPickUp, [&](int i) {
    const auto* source = zones[i].source.Get();
    return source && source->SpawnedCount() > 0 ? 1 : 0;
  })
                                                : -1;
  if (demandNow > 0) add(TaskKind::CollectIron, ironSource, std::min(demand, room), -1);
  // Iron for the boxes the current helicopter still lacks.
  if (iron > 0) {
    const int z = BestZone(ZoneKind::Intake, [&](int i) { return intakeWithRoom(i) ? now[zones[i].colour] : 0; });
    if (z >= 0) add(TaskKind::Feed, z, std::min(iron, now[zones[z].colour]), zones[z].colour);
  }
  // The boxes the board still takes, from the factories that have them or make them.
  if (room > 0) {
    const int z = BestZone(ZoneKind::BoxPickUp, [&](int i) {
      const int c = zones[i].colour;
      const auto* f = zones[i].factory.Get();
      const int there = f ? static_cast<int>(f->SpawnedCount() + f->UnmodifiedCount()) : 0;
      return there > 0 ? std::min(need[c] - carried[c], there) : 0;
    });
    if (z >= 0) add(TaskKind::CollectBoxes, z, std::min(room, need[zones[z].colour] - carried[zones[z].colour]), zones[z].colour);
  }
  add(TaskKind::CollectIron, ironSource, std::min(demand, room), -1);
  // Iron for the next helicopter.
  if (iron > 0) {
    const int z = BestZone(ZoneKind::Intake, [&](int i) { return intakeWithRoom(i) ? ahead[zones[i].colour] : 0; });
    if (z >= 0) add(TaskKind::Feed, z, std::min(iron, ahead[zones[z].colour]), zones[z].colour);
  }
  // Iron the factories do not need, when it takes the room the boxes need.
  if (iron > 0 && room == 0) {
    const int z = BestZone(ZoneKind::Intake, [&](int i) { return intakeWithRoom(i) ? 1 : 0; });
    add(TaskKind::Feed, z, iron, z >= 0 ? zones[z].colour : -1);
  }

  // While the tutorial runs, what is worth doing where its arrow points comes first, as for a new
  // player; otherwise the first in the order above.
  for (int i = 0; i < count; ++i)
    if (ZoneHoldsArrow(options[i].zone)) return Start(options[i].kind, options[i].zone, options[i].amount, options[i].colour);
  if (count > 0) return Start(options[0].kind, options[0].zone, options[0].amount, options[0].colour);

  if (demand > 0 && room > 0) {
    // Nothing to pick up yet: wait where the next load comes. Not after the arrow: the guide moves on
    // whenever the worker comes near its target, so a worker that got to the iron before the forklift
    // would be led empty-handed through every step to the last.
    const int z = BestZone(ZoneKind::IronPickUp, [](int) { return 1; });
    const int wait = z >= 0 ? z : view_.ZoneOf(ZoneKind::IronPickUp);
    if (wait >= 0 && shunnedUntil_[wait] <= now_) return Start(TaskKind::WaitForIron, wait);
  }
  // Nothing to do or wait for: where the arrow points, to see what it shows.
  if (FollowArrow()) return;

  // Out of any zone, where nothing takes what the worker keeps.
  Start(TaskKind::Idle, -1);
  task_.point = view_.Grid().NearestPlainFloor(view_.WorkerPosition());
}

// ---- Doing -------------------------------------------------------------------------------------

int Autoplayer::Watched() const {
  const auto& zones = view_.Zones();
  switch (task_.kind) {
    case TaskKind::CollectIron:
    case TaskKind::WaitForIron:
    case TaskKind::Feed:
      return view_.CarriedIron();
    case TaskKind::CollectBoxes:
    case TaskKind::Deliver:
      return view_.CarriedBoxes(task_.colour);
    case TaskKind::Sell:
      return view_.SaleWaiting() ? 1 : 0;
    case TaskKind::Unlock: {
      const Vantelo::Unlocker* u = task_.zone >= 0 ? zones[task_.zone].unlocker.Get() : nullptr;
      return u ? u->CollectedResource() : 0;
    }
    default:
      return 0;
  }
}

bool Autoplayer::Finished() {
  const auto& zones = view_.Zones();
  const Zone* zone = task_.zone >= 0 ? &zones[task_.zone] : nullptr;
  const double standing = now_ - task_.arrivedAt;
  const double still = now_ - task_.lastChange;
  const int value = task_.lastValue;
  switch (task_.kind) {
    case TaskKind::Idle:
      return standing >= 0.5;
    case TaskKind::FollowArrow:
      return standing >= 0.2;
    case TaskKind::WaitForIron: {
      const auto* source = zone ? zone->source.Get() : nullptr;
      return standing >= 1.0 || (zone->Open() && source && source->SpawnedCount() > 0);
    }
    case TaskKind::CollectIron: {
      const auto* source = zone->source.Get();
      const bool dry = !zone->Open() || !source || source->SpawnedCount() == 0;
      return value >= task_.baseline + task_.amount || view_.FreeRoom() == 0 || (dry && still > 1.0) || still > 4.0;
    }
    case TaskKind::CollectBoxes: {
      const auto* f = zone->factory.Get();
      const bool empty = !f || (f->SpawnedCount() == 0 && f->UnmodifiedCount() == 0);
      const double patience = (f ? f->ConversionSeconds() : 1.0) * 1.5 + 1.5;
      return value >= task_.baseline + task_.amount || view_.FreeRoom() == 0 || (empty && still > 0.4) ||
             still > patience || !zone->Open();
    }
    case TaskKind::Feed:
      // One more goes in on the way out.
      return value <= task_.baseline - std::max(1, task_.amount - 1) || value == 0 || still > 1.5 || !zone->Open();
    case TaskKind::Deliver:
      return value == 0 || view_.BoardNeeds(task_.colour) == 0 || !zone->Open() || still > 2.5;
    case TaskKind::Sell:
      return value == 0 || standing > 3.0;
    case TaskKind::Unlock: {
      const Vantelo::Unlocker* u = zone->unlocker.Get();
      return !u || !u->CanWork() || value >= task_.baseline + task_.amount || still > 1.5 || !zone->Open();
    }
    default:
      return true;
  }
}

void Autoplayer::Finish(bool reactionPause) {
  ++stats_.tasks[static_cast<int>(task_.kind)];
  task_.active = false;
  hasRoute_ = false;
  // A player glances at the yard before setting off again.
  nextPlanAt_ = now_ + (reactionPause ? 0.05 + 0.3 * Random01() : 0.0);
}

void Autoplayer::Abandon() {
  ++stats_.abandoned;
  if (task_.zone >= 0) shunnedUntil_[task_.zone] = now_ + kShunSeconds;
  task_.active = false;
  hasRoute_ = false;
  tapFrame_ = 0;
  nextPlanAt_ = now_;
}

void Autoplayer::Execute(std::vector<PointerEvent>& out) {
  if (tapFrame_ != 0) return TapUpgrade(out);
  if (!task_.active) {
    Release(out);
    if (now_ < nextPlanAt_) return;
    PlanNext();
  }
  const Vec2 here = view_.WorkerPosition();
  if (task_.arrived && glm::distance(here, task_.point) > kDrifted) {
    task_.arrived = false;
    hasRoute_ = false;
  }
  if (!task_.arrived) {
    if (!WalkTo(out)) return;
    Release(out);
    task_.arrived = true;
    task_.arrivedAt = task_.lastChange = now_;
    task_.lastValue = Watched();
    if (task_.kind == TaskKind::Unlock) {
      // Paid only while standing still: what it takes is counted from here.
      task_.baseline = task_.lastValue;
      const Vantelo::Unlocker* u = view_.Zones()[task_.zone].unlocker.Get();
      task_.amount = u ? std::min(view_.Money(), u->RequiredResource() - u->CollectedResource()) : 0;
    }
  }
  Release(out);
  if (const int v = Watched(); v != task_.lastValue) {
    task_.lastValue = v;
    task_.lastChange = now_;
  }
  if (task_.kind == TaskKind::Upgrade) return TapUpgrade(out);
  // Standing is what hands items over: the zones judge it by the worker's speed.
  if (!view_.WorkerStopped()) return;
  if (Finished()) Finish(task_.kind != TaskKind::Feed && task_.kind != TaskKind::Deliver);
}

bool Autoplayer::PlanRoute() {
  ++stats_.routes;
  const int nav = task_.zone >= 0 ? view_.Zones()[task_.zone].nav : 0;
  if (!view_.Grid().FindRoute(view_.WorkerPosition(), task_.point, nav, route_)) return false;
  waypoint_ = 0;
  hasRoute_ = true;
  headwayFrom_ = view_.WorkerPosition();
  headwayCheckAt_ = now_ + kHeadwaySeconds;
  return true;
}

bool Autoplayer::WalkTo(std::vector<PointerEvent>& out) {
  const Vec2 here = view_.WorkerPosition();
  // However fast the worker, its last step ends on the spot (below), so the tolerance stays small.
  if (glm::distance(here, task_.point) < kArrived) return true;
  if (!hasRoute_ && !PlanRoute()) {
    Abandon();
    return false;
  }
  if (now_ >= headwayCheckAt_) {
    if (glm::distance(here, headwayFrom_) < kHeadway) {
      // Walking into something the grid did not know: look at the colliders again, then give up.
      ++stats_.stuck;
      ++stuckOnTask_;
      if (stuckOnTask_ >= 5) {
        Abandon();
        Release(out);
        return false;
      }
      if (stuckOnTask_ >= 2) view_.RebuildGrid(engine_);
      if (!PlanRoute()) {
        Abandon();
        Release(out);
        return false;
      }
    }
    headwayFrom_ = here;
    headwayCheckAt_ = now_ + kHeadwaySeconds;
  }
  while (waypoint_ + 1 < route_.size() && glm::distance(here, route_[waypoint_]) < kPassed) ++waypoint_;
  const Vec2 next = route_[waypoint_];
  const Vec2 along = next - here;
  const float distance = glm::length(along);
  if (distance < 1e-4f) return waypoint_ + 1 >= route_.size();
  float deflection = 1;
  const float speed = view_.WorkerSpeed();
  // Slowing down for the last stretch, over a quarter second of walking to stand in a zone, over the
  // last frames only elsewhere (such as stepping out of one, which should be quick).
  if (waypoint_ + 1 >= route_.size()) {
    const float slowing = speed * (task_.zone >= 0 ? kSlowingSeconds : kSlowingSecondsElsewhere);
    deflection = std::clamp(distance / slowing, kLeastDeflection, 1.0f);
  }
  // A fast worker covers more than a waypoint's tolerance in one physics step: left at full speed it
  // would jump to and fro across the waypoint for good, or swing wide of the corner into a zone the
  // route keeps clear of. It walks no further in a step than the way left to the waypoint.
  if (const float step = speed * engine_.FixedDeltaTime(); step > 0) deflection = std::min(deflection, distance / step);
  Drag(along / distance * deflection, out);
  return false;
}

void Autoplayer::TapUpgrade(std::vector<PointerEvent>& out) {
  const UpgradeArea* area = view_.Upgrades();
  const platform::Button* button = nullptr;
  for (const UpgradeButton& b : view_.Buttons())
    if (b.kind == task_.upgrade) button = b.button.Get();
  if (!area || !button) {
    Release(out);
    return Abandon();
  }
  if (tapFrame_ == 0) {
    if (pressed_) return Release(out);
    // The panel grows in as the worker arrives; its buttons are tapped once it stands full size.
    const auto* rect = button->gameObject().GetComponent<platform::RectTransform>();
    platform::Vec3 corners[4];
    if (rect) rect->GetWorldCorners(corners);
    const float width = rect ? corners[3].x - corners[0].x : 0;
    const bool steady = rect && area->PanelPopped() && button->IsInteractable() && width >= 0.95f * rect->Rect().size.x &&
                        std::abs(width - lastButtonWidth_) < 0.01f;
    lastButtonWidth_ = width;
    if (!steady) {
      if (now_ - task_.arrivedAt > 3.0) Abandon();
      return;
    }
    if (YardView::UpgradePrice(*area, task_.upgrade) > view_.Money()) return Finish(true);
    const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    out.push_back({PointerEvent::Kind::Down, centre});
    pressed_ = true;
    pointer_ = centre;
    tapFrame_ = frame_;
    tapLevel_ = YardView::UpgradeLevel(*area, task_.upgrade);
    return;
  }
  if (frame_ == tapFrame_ + 2) {
    out.push_back({PointerEvent::Kind::Up, pointer_});
    pressed_ = false;
    return;
  }
  if (frame_ < tapFrame_ + 4) return;
  tapFrame_ = 0;
  lastButtonWidth_ = -1;
  if (YardView::UpgradeLevel(*area, task_.upgrade) > tapLevel_) {
    ++stats_.taps;
    return Finish(true);
  }
  Abandon();  // the tap did not land: the panel is left alone for a while
}

// ---- The pointer -------------------------------------------------------------------------------

void Autoplayer::Drag(Vec2 direction, std::vector<PointerEvent>& out) {
  const Vec2 anchor = Anchor();
  if (!pressed_) {
    // The joystick sits down under the finger; the drag begins in the next frame.
    out.push_back({PointerEvent::Kind::Down, anchor});
    pressed_ = true;
    pressedFrame_ = frame_;
    pointer_ = anchor;
    return;
  }
  LearnRange();
  const float length = glm::length(direction);
  const float pixels = length >= 0.999f ? range_ * kDragBeyond : range_ * length;
  const Vec2 at = anchor + (length > 0 ? direction / length : Vec2(0)) * pixels;
  lastDrag_ = pixels;
  if (glm::distance(at, pointer_) < 0.25f) return;
  out.push_back({PointerEvent::Kind::Move, at});
  pointer_ = at;
}

void Autoplayer::LearnRange() {
  const Vantelo::UIJoystick* joystick = view_.Joystick();
  if (!joystick || lastDrag_ <= 1 || frame_ <= pressedFrame_ + 1) return;
  const float value = glm::length(joystick->JoystickValue());
  if (value > 0.05f && value < 0.98f)
    range_ = lastDrag_ / value;  // a partial drag shows the range exactly
  else if (value >= 0.98f && lastDrag_ < range_)
    range_ = lastDrag_;  // full already: the range is no longer than this
}

void Autoplayer::Release(std::vector<PointerEvent>& out) {
  lastDrag_ = 0;
  if (!pressed_) return;
  out.push_back({PointerEvent::Kind::Up, pointer_});
  pressed_ = false;
}

}  // namespace autoplay
