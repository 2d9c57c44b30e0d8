#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSourceSpawner.h"
#include "Vantelo/UIJoystick.h"
#include "Vantelo/Unlocker.h"
#include "autoplay/NavGrid.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace platform {
class Engine;
}

namespace autoplay {

/// The five box colours, in `BoxTypes` order.
inline constexpr int kColours = 5;

/// What a zone of the yard does for a worker who comes to it.
enum class ZoneKind : uint8_t {
  IronPickUp,   // hands out iron to a worker standing still
  BoxPickUp,    // hands out a factory's boxes to a worker standing still
  Intake,       // a factory that takes iron and makes boxes of its colour
  Station,      // a delivery station that takes boxes of its colour for the helicopter
  SellArea,     // where the finished helicopter is sold
  UpgradeArea,  // where the upgrade panel opens
  Unlocker,     // takes money from a worker standing still
  Seller,       // takes whatever the worker carries and pays for it
  Other,        // a zone that hands over or takes items the bot has no use for
};

/// One zone as the bot sees it: where it is and the game component behind it. Read only.
struct Zone {
  ZoneKind kind = ZoneKind::Other;
  /// Its number on the navigation grid, 1 and up.
  int nav = 0;
  platform::Ref<platform::GameObject> object;
  platform::Ref<platform::Collider> trigger;
  Footprint footprint;
  /// Pick-ups: the collector and the zone whose items it hands out.
  platform::Ref<Vantelo::Pickables::PickableSourceCollector> pickUp;
  platform::Ref<Vantelo::Pickables::PickableCollectorBase> source;
  /// Intakes and stations; the factory behind a box pick-up.
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> factory;
  platform::Ref<Vantelo::Unlocker> unlocker;
  /// The box colour it makes (intakes, box pick-ups) or takes (stations); -1 for none.
  int colour = -1;

  /// Its object is active and its trigger takes part in physics: a worker who comes in is served.
  bool Open() const;
  platform::Vec2 Centre() const { return footprint.centre; }
};

/// An upgrade button of the panel and the purchase it makes.
struct UpgradeButton {
  enum class Kind : uint8_t { Engineer, Machine, Income };
  Kind kind = Kind::Engineer;
  platform::Ref<platform::Button> button;
};

/// The bot's reading of the loaded yard: the worker and what it carries, the zones, the stock board,
/// the sale, the upgrades and unlocks, the tutorial's arrow, and a walking grid of its floor. It reads
/// the game's components and never writes to them. Found again whenever the worker it knew is gone
/// (a level handed over); looking allocates, reading afterwards does not.
class YardView {
 public:
  /// Looks at the loaded scenes when the worker it knew has gone. True while a yard with a worker
  /// is there.
  bool Refresh(platform::Engine& engine);
  /// Builds the walking grid again from the colliders there are now.
  void RebuildGrid(platform::Engine& engine);
  bool Ready() const { return static_cast<bool>(mover_); }
  /// Times the view has looked at a new yard.
  int Scans() const { return scans_; }

  // The worker.
  platform::Vec2 WorkerPosition() const;
  /// The worker stands still as the zones judge it.
  bool WorkerStopped() const { return mover_ && mover_->IsStopped(); }
  /// World units a second at a full drag.
  float WorkerSpeed() const;
  /// The radius of the worker's capsule, by which zones hear it before its centre is in.
  float WorkerRadius() const;
  int CarriedIron() const;
  int CarriedBoxes(int colour) const;
  /// Room left on the worker's back (every kind here goes on the visible stack).
  int FreeRoom() const;
  /// The on-screen joystick, whose value shows how far a drag reaches.
  const Vantelo::UIJoystick* Joystick() const { return joystick_.Get(); }

  // The economy.
  /// The money the HUD shows.
  int Money() const { return money_ ? money_->RuntimeValue() : 0; }
  /// Boxes of the colour the board still takes for the current helicopter.
  int BoardNeeds(int colour) const;
  /// Boxes of the colour a whole helicopter takes.
  int BoardTotal(int colour) const;
  /// A finished helicopter waits and a customer who has not paid stands by.
  bool SaleWaiting() const;
  UpgradeArea* Upgrades() const { return upgradeArea_.Get(); }
  const std::vector<UpgradeButton>& Buttons() const { return buttons_; }
  static int UpgradeLevel(const UpgradeArea& area, UpgradeButton::Kind kind);
  static int UpgradePrice(const UpgradeArea& area, UpgradeButton::Kind kind);

  /// The point the tutorial leads to while its guide runs (its arrow points there and its highlight
  /// marks it), else null.
  const platform::Transform* ArrowTarget() const;

  const std::vector<Zone>& Zones() const { return zones_; }
  /// The zone of the kind and colour, or -1.
  int ZoneOf(ZoneKind kind, int colour = -1) const;
  NavGrid& Grid() { return grid_; }

 private:
  void Scan(platform::Engine& engine);
  /// The colour a kind of box stands for, -1 for iron and others.
  static int ColourOf(const Vantelo::Pools::PickablePoolerSO* kind);
  static bool IsIron(const Vantelo::Pools::PickablePoolerSO* kind);
  int CarriedOf(const Vantelo::Pools::PickablePoolerSO* kind) const;

  platform::Ref<Vantelo::ArcadeIdleMover> mover_;
  platform::Ref<Vantelo::InventoryManager> carrier_;
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> money_;
  platform::Ref<StockUIHelicopter> board_;
  platform::Ref<SellArea> sellArea_;
  platform::Ref<CustomerManager> customers_;
  platform::Ref<UpgradeArea> upgradeArea_;
  platform::Ref<TutorialTargetUpdater> guide_;
  platform::Ref<Vantelo::UIJoystick> joystick_;
  std::vector<UpgradeButton> buttons_;
  std::vector<Zone> zones_;
  /// The iron kind and each colour's box kind, as the zones name them.
  std::vector<const Vantelo::Pools::PickablePoolerSO*> ironKinds_;
  std::array<const Vantelo::Pools::PickablePoolerSO*, kColours> boxKinds_{};
  NavGrid grid_;
  int scans_ = 0;
};

}  // namespace autoplay
