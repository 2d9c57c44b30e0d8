/*
 * Finds the worker, the economy objects and the trigger zones in the loaded scenes, then answers
 * questions about them from the references it kept. Refresh is the way in: it scans only when the
 * worker or its inventory is gone, and a scan sorts the triggers into zones before it builds the
 * grid, because the grid is marked from the zone list. Counts, prices and states are read from the
 * live components at each call, while zone kinds and footprints stay as the last scan found them.
 * Queries whose component is gone fall back to zero, false, null or a default.
 */
#include "autoplay/YardView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/Pickables/PickableSellerBase.h"
#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "platform/core/Operation.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace autoplay {

using platform::Vec2;
using platform::Vec3;
using Vantelo::Pickables::BoxTypes;
using Vantelo::Pools::PickablePoolerSO;

namespace {

/// Cells of the walking grid, in world units.
constexpr float kCellSize = 0.25f;
/// Kept between the worker's capsule and anything solid, on top of its radius.
constexpr float kClearance = 0.15f;
/// Heights between which a solid collider stands in the worker's way.
constexpr float kWalkLow = 0.05f, kWalkHigh = 1.8f;

Vec2 Ground(const Vec3& v) { return {v.x, v.z}; }

// Flattens a direction onto the ground and makes it a unit vector again, as Footprint::Contains
// needs. A direction pointing straight up has no ground part, so (1, 0) stands in and the division
// by zero is avoided.
Vec2 Axis(const Vec3& v) {
  const Vec2 g = Ground(v);
  const float length = glm::length(g);
  return length > 1e-6f ? g / length : Vec2(1, 0);
}

/// The collider's shape seen from above, and its world heights.
struct Shape {
  Footprint footprint;
  float low = 0, high = 0;
};

// Boxes scale per axis, spheres by their largest scale, and capsules are taken as upright with a
// half height of at least the radius. Other collider types keep zero extents: their footprint is a
// point and low equals high.
Shape ShapeOf(const platform::Collider& collider) {
  const platform::Transform& t = collider.transform();
  const Vec3 scale = glm::abs(t.LossyScale());
  Vec3 half(0);
  if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&collider)) {
    half = box->Size() * scale * 0.5f;
  } else if (const auto* sphere = dynamic_cast<const platform::SphereCollider*>(&collider)) {
    half = Vec3(sphere->Radius() * std::max({scale.x, scale.y, scale.z}));
  } else if (const auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&collider)) {
    const float r = capsule->Radius() * std::max(scale.x, scale.z);
    half = {r, std::max(capsule->Height() * scale.y * 0.5f, r), r};
  }
  const Vec3 centre = t.TransformPoint(collider.Center());
  Shape s;
  s.footprint.centre = Ground(centre);
  s.footprint.halfSize = {half.x, half.z};
  s.footprint.axisX = Axis(t.Right());
  s.footprint.axisZ = Axis(t.Forward());
  s.low = centre.y - half.y;
  s.high = centre.y + half.y;
  return s;
}

/// The rule a route keeps for a zone it does not mean to enter.
NavGrid::ZoneRule RuleFor(ZoneKind kind) {
  switch (kind) {
    case ZoneKind::Seller:    // would sell what the worker carries
    case ZoneKind::Unlocker:  // would take money from a worker who stops there
    case ZoneKind::Other:     // does what the bot cannot tell
      return NavGrid::ZoneRule::Avoid;
    case ZoneKind::Intake:  // would take the worker's iron on the way
    case ZoneKind::UpgradeArea:
      return NavGrid::ZoneRule::Penalty;
    // Pick-ups, stations and the sell area cost a passing route nothing extra.
    default:
      return NavGrid::ZoneRule::Free;
  }
}

}  // namespace

// Asked anew at each call, since a zone stays in the list while its object is switched off or its
// trigger is out of the physics world.
bool Zone::Open() const {
  const platform::GameObject* o = object.Get();
  const platform::Collider* c = trigger.Get();
  return o && c && o->ActiveInHierarchy() && c->InWorld();
}

bool YardView::Refresh(platform::Engine& engine) {
  // Without a worker mover_ stays null, so every call scans again until one appears.
  if (mover_ && carrier_) return true;
  Scan(engine);
  return Ready();
}

// Judged by the components on the pool's prototype, so no spawned item is needed. A null pool or
// prototype counts as not iron.
bool YardView::IsIron(const PickablePoolerSO* kind) {
  const Vantelo::Pickables::Pickable* prototype = kind ? kind->_behaviour.Get() : nullptr;
  return prototype && prototype->gameObject().GetComponent<Vantelo::Pickables::IIronInput>() != nullptr;
}

int YardView::ColourOf(const PickablePoolerSO* kind) {
  const Vantelo::Pickables::Pickable* prototype = kind ? kind->_behaviour.Get() : nullptr;
  if (!prototype) return -1;
  const auto* box = prototype->gameObject().GetComponent<Vantelo::Pickables::IBoxInput>();
  return box ? static_cast<int>(box->BoardColour()) : -1;
}

void YardView::Scan(platform::Engine& engine) {
  ++scans_;
  // Everything is dropped before the search, so the early return below leaves no zones or
  // references of an earlier yard. The grid is not cleared there, so check Ready() before using
  // it.
  mover_ = nullptr;
  carrier_ = nullptr;
  money_ = nullptr;
  board_ = nullptr;
  sellArea_ = nullptr;
  customers_ = nullptr;
  upgradeArea_ = nullptr;
  guide_ = nullptr;
  joystick_ = nullptr;
  buttons_.clear();
  zones_.clear();
  ironKinds_.clear();
  boxKinds_ = {};
  for (auto* inventory : engine.FindObjectsOfType<Vantelo::InventoryManager>())
    if (inventory->objectType == Vantelo::InventoryManager::ObjectType::Player) {
      // The first player inventory decides, and the mover must sit on the same object; otherwise
      // the scan ends without a worker.
      carrier_ = inventory;
      mover_ = inventory->gameObject().GetComponent<Vantelo::ArcadeIdleMover>();
      break;
    }
  if (!mover_) return;
  for (auto* manager : engine.FindObjectsOfType<Vantelo::DataAssets::SaveManager>())
    for (const auto& saveable : manager->Saveables())
      if (auto* v = dynamic_cast<Vantelo::DataAssets::SaveableRuntimeIntVariable*>(saveable.Get());
          v && v->GetGuid() == "money")
        money_ = v;
  board_ = engine.FindObjectOfType<StockUIHelicopter>(true);
  sellArea_ = engine.FindObjectOfType<SellArea>(true);
  customers_ = engine.FindObjectOfType<CustomerManager>(true);
  upgradeArea_ = engine.FindObjectOfType<UpgradeArea>(true);
  guide_ = mover_->gameObject().GetComponent<TutorialTargetUpdater>();
  joystick_ = engine.FindObjectOfType<Vantelo::UIJoystick>();

  if (UpgradeArea* area = upgradeArea_.Get())
    for (platform::Button* button : engine.FindObjectsOfType<platform::Button>(true))
      for (const platform::AuthoredListener& listener : button->OnClick().Authored()) {
        // Buttons are recognised by what they call: a listener authored on the upgrade area's own
        // object, matched by operation name. Other names get the marker 255, which is no Kind, and
        // are skipped.
        if (listener.target.Get() != &area->gameObject() || !listener.operation) continue;
        const std::string& op = listener.operation->name;
        const auto kind = op == "UpgradeEngineer"    ? UpgradeButton::Kind::Engineer
                          : op == "UpgradeFactories" ? UpgradeButton::Kind::Machine
                          : op == "UpgradeIncome"    ? UpgradeButton::Kind::Income
                                                     : static_cast<UpgradeButton::Kind>(255);
        if (static_cast<int>(kind) != 255) buttons_.push_back({kind, button});
      }

  for (platform::Collider* collider : engine.FindObjectsOfType<platform::Collider>(true)) {
    if (!collider->IsTrigger()) continue;
    platform::GameObject& o = collider->gameObject();
    Zone zone;
    zone.object = &o;
    zone.trigger = collider;
    zone.footprint = ShapeOf(*collider).footprint;
    // The first match names the zone, so an object with several of these components counts as the
    // one tested earliest. When the inner tests of a branch fail, kind keeps its default, Other,
    // which routes avoid.
    if (auto* pickUp = o.GetComponent<Vantelo::Pickables::PickableSourceCollector>()) {
      zone.pickUp = pickUp;
      zone.source = pickUp->Source();
      auto* factory = dynamic_cast<Vantelo::Pickables::PickableCollectorStockpiler*>(pickUp->Source());
      // Iron handed out by a factory does not count as an iron pick-up. IsIron is false for a null
      // pool, so Source() is not null inside this branch.
      if (IsIron(pickUp->Source() ? pickUp->Source()->GetPool() : nullptr) && !factory) {
        zone.kind = ZoneKind::IronPickUp;
        ironKinds_.push_back(pickUp->Source()->GetPool());
      } else if (factory && ColourOf(factory->GetPool()) >= 0) {
        zone.kind = ZoneKind::BoxPickUp;
        zone.factory = factory;
        zone.colour = ColourOf(factory->GetPool());
      }
    } else if (auto* factory = o.GetComponent<Vantelo::Pickables::PickableCollectorStockpiler>()) {
      zone.factory = factory;
      // What goes in and what comes out tell the two apart: iron in and boxes out is an intake,
      // boxes in is a station. Intakes also teach the view which pool stands for each colour; with
      // two of one colour, the later one stays.
      if (IsIron(factory->InputPool()) && ColourOf(factory->GetPool()) >= 0) {
        zone.kind = ZoneKind::Intake;
        zone.colour = ColourOf(factory->GetPool());
        ironKinds_.push_back(factory->InputPool());
        boxKinds_[zone.colour] = factory->GetPool();
      } else if (ColourOf(factory->InputPool()) >= 0) {
        zone.kind = ZoneKind::Station;
        zone.colour = ColourOf(factory->InputPool());
      }
    } else if (o.GetComponent<SellArea>()) {
      zone.kind = ZoneKind::SellArea;
    } else if (o.GetComponent<UpgradeArea>()) {
      zone.kind = ZoneKind::UpgradeArea;
    } else if (auto* unlocker = o.GetComponent<Vantelo::Unlocker>()) {
      zone.kind = ZoneKind::Unlocker;
      zone.unlocker = unlocker;
    } else if (o.GetComponent<Vantelo::Pickables::PickableSellerBase>()) {
      zone.kind = ZoneKind::Seller;
    } else if (!o.GetComponent<platform::Rigidbody>() && !collider->AttachedRigidbody()) {
      // A trigger without a rigidbody stays put, so it is kept as an unknown zone for routes to
      // avoid.
      zone.kind = ZoneKind::Other;
    } else {
      continue;  // something that moves, not a place
    }
    // One more than the index in zones_, because the grid uses 0 for plain floor.
    zone.nav = static_cast<int>(zones_.size()) + 1;
    zones_.push_back(zone);
  }
  // Several zones can name the same iron pool, and CarriedIron adds up one count per entry, so a
  // duplicate would count the same items twice. Sorting only brings equal pointers together for
  // unique.
  std::sort(ironKinds_.begin(), ironKinds_.end());
  ironKinds_.erase(std::unique(ironKinds_.begin(), ironKinds_.end()), ironKinds_.end());
  RebuildGrid(engine);
}

float YardView::WorkerRadius() const {
  if (auto* capsule = mover_ ? mover_->gameObject().GetComponent<platform::CapsuleCollider>() : nullptr)
    return capsule->Radius();
  return 0.35f;
}

void YardView::RebuildGrid(platform::Engine& engine) {
  const float radius = WorkerRadius();
  std::vector<Footprint> floors, obstacles;
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (platform::Collider* collider : engine.FindObjectsOfType<platform::Collider>()) {
    // Bodies on a rigidbody may move, so they are not fixed into the grid.
    if (collider->IsTrigger() || !collider->InWorld() || collider->AttachedRigidbody()) continue;
    const Shape s = ShapeOf(*collider);
    // A slab with its top at 0 is floor, and a crate with its top at 0.3 is an obstacle. A beam
    // starting at 2 hangs above the worker and counts as neither, as does anything topping out at
    // -0.5.
    if (s.high > -0.2f && s.high < kWalkLow && s.low < s.high) {
      floors.push_back(s.footprint);
      // Half extents of the turned box along the world axes: half sizes 2 and 1 at 45 degrees
      // reach 0.707 * 2 + 0.707 * 1 = 2.12 each way.
      const Vec2 reach = glm::abs(s.footprint.axisX) * s.footprint.halfSize.x + glm::abs(s.footprint.axisZ) * s.footprint.halfSize.y;
      low = glm::min(low, s.footprint.centre - reach);
      high = glm::max(high, s.footprint.centre + reach);
    } else if (s.low < kWalkHigh && s.high > kWalkLow) {
      obstacles.push_back(s.footprint);
    }
  }
  if (floors.empty()) {
    // No floor to be seen: a wide square round the worker.
    low = WorkerPosition() - Vec2(30);
    high = WorkerPosition() + Vec2(30);
  }
  grid_.Reset(low, high, kCellSize);
  // Skipped for the fallback square, since KeepTo with no floors would block every cell.
  if (!floors.empty()) grid_.KeepTo(floors);
  // With a radius of 0.35, obstacles grow by 0.5 and the zones below by 0.425. Zones are marked
  // from the footprints of the last scan, closed ones included.
  for (const Footprint& f : obstacles) grid_.Block(f, radius + kClearance);
  // A zone hears the worker's capsule, not its centre.
  for (const Zone& z : zones_) grid_.MarkZone(z.footprint, z.nav, RuleFor(z.kind), radius + kClearance * 0.5f);
}

Vec2 YardView::WorkerPosition() const {
  return mover_ ? Ground(mover_->transform().Position()) : Vec2(0);
}

float YardView::WorkerSpeed() const {
  const Vantelo::DataAssets::MovementDataSO* data = mover_ ? mover_->_movementDataSO.Get() : nullptr;
  // The slower of the two speeds, so the figure does not overrate either direction.
  return data ? std::min(data->SideMoveSpeed, data->ForwardMoveSpeed) : 4.0f;
}

// Adds both stacks of the inventory and skips empty slots. A null kind, such as a colour without
// an intake, gives 0.
int YardView::CarriedOf(const PickablePoolerSO* kind) const {
  Vantelo::InventoryManager* carrier = carrier_.Get();
  if (!carrier || !kind) return 0;
  int n = 0;
  for (const Vantelo::InventoryBase* inventory :
       {static_cast<const Vantelo::InventoryBase*>(&carrier->Visible()),
        static_cast<const Vantelo::InventoryBase*>(&carrier->Invisible())})
    for (const auto& [k, stack] : inventory->Pickables())
      if (k == kind)
        for (const auto& item : stack) n += item ? 1 : 0;
  return n;
}

int YardView::CarriedIron() const {
  int n = 0;
  for (const PickablePoolerSO* kind : ironKinds_) n += CarriedOf(kind);
  return n;
}

int YardView::CarriedBoxes(int colour) const {
  return colour >= 0 && colour < kColours ? CarriedOf(boxKinds_[colour]) : 0;
}

int YardView::FreeRoom() const {
  Vantelo::InventoryManager* carrier = carrier_.Get();
  if (!carrier) return 0;
  // Only the visible stack limits the room; a stack above its capacity gives 0, not a negative
  // number.
  return std::max(0, carrier->Visible()._rowColumnHeight.GetCapacity() - carrier->Visible().Count());
}

int YardView::BoardNeeds(int colour) const {
  const StockUIHelicopter* board = board_.Get();
  if (!board) return 0;
  const auto c = static_cast<BoxTypes>(colour);
  return std::max(0, board->Total(c) - board->Count(c));
}

int YardView::BoardTotal(int colour) const {
  const StockUIHelicopter* board = board_.Get();
  return board ? board->Total(static_cast<BoxTypes>(colour)) : 0;
}

bool YardView::SaleWaiting() const {
  const SellArea* area = sellArea_.Get();
  if (!area || !area->enableSellArea || !area->gameObject().ActiveInHierarchy()) return false;
  const CustomerManager* manager = customers_.Get();
  const Customer* customer = manager ? manager->WaitingCustomer() : nullptr;
  // The sale needs all of it at once: an enabled, active area and an active customer who has not
  // paid.
  return customer && !customer->hasPaid && customer->gameObject().ActiveInHierarchy();
}

int YardView::UpgradeLevel(const UpgradeArea& area, UpgradeButton::Kind kind) {
  switch (kind) {
    case UpgradeButton::Kind::Engineer: return area.EngineerSpeedLvl();
    case UpgradeButton::Kind::Machine: return area.MachineSpeedLvl();
    case UpgradeButton::Kind::Income: return area.IncomeAmountLvl();
  }
  return 1;
}

int YardView::UpgradePrice(const UpgradeArea& area, UpgradeButton::Kind kind) {
  const int64_t level = UpgradeLevel(area, kind);
  const int64_t step = kind == UpgradeButton::Kind::Engineer  ? UpgradeArea::ENGINEER_PRICE_STEP
                       : kind == UpgradeButton::Kind::Machine ? UpgradeArea::MACHINE_PRICE_STEP
                                                              : UpgradeArea::INCOME_PRICE_STEP;
  // The price grows linearly, so level 3 costs three steps. The product is taken in 64 bits and
  // capped: level 50,000 at a step of 50,000 would be 2,500,000,000, beyond a 32-bit int.
  return static_cast<int>(std::min<int64_t>(level * step, std::numeric_limits<int>::max()));
}

const platform::Transform* YardView::ArrowTarget() const {
  const TutorialTargetUpdater* guide = guide_.Get();
  // Also while the arrow hides after a step: the target's highlight shows it all along.
  if (!guide || !guide->Enabled() || !guide->gameObject().ActiveInHierarchy()) return nullptr;
  const platform::GameObject* target = guide->CurrentTarget();
  return target ? &target->transform() : nullptr;
}

// Returns an index into zones_, not the grid number, which is one higher. The first match in scan
// order wins whether or not it is open, and a negative colour matches any.
int YardView::ZoneOf(ZoneKind kind, int colour) const {
  for (std::size_t i = 0; i < zones_.size(); ++i)
    if (zones_[i].kind == kind && (colour < 0 || zones_[i].colour == colour)) return static_cast<int>(i);
  return -1;
}

}  // namespace autoplay
