#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "Vantelo/ScoreMonitorVisualizer.h"
#include "Vantelo/Unlocker.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/core/Ref.h"
#include "platform/events/ListenerList.h"

namespace platform {
class Engine;
}

namespace economy {

/// The run's books: the player's money as the game moves it, kept two ways that do not depend on each
/// other. Through the money variable, every write it announces after the level restored it (credits
/// and debits); and at the points where the game's rules move money, each seen from its own state:
/// a customer who has paid (the sale price the till asks), what an item seller credited as its items
/// landed or its icons reached the counter, an upgrade level that rose (the price of the level it
/// left) and an unlock zone's payment that grew. Restores from the save file are not
/// income: the books open once a level's save manager has started. Read only; observing a frame
/// allocates nothing once the level's points are known.
class EconomyLedger {
 public:
  EconomyLedger() = default;
  ~EconomyLedger();
  EconomyLedger(const EconomyLedger&) = delete;
  EconomyLedger& operator=(const EconomyLedger&) = delete;

  /// Brings the books up to the end of a frame.
  void Observe(platform::Engine& engine);

  /// A level's money is being followed.
  bool Opened() const { return opened_; }
  /// The money the run started with (restored from the save) and has now.
  int Opening() const { return opening_; }
  int Money() const { return money_ ? money_->RuntimeValue() : 0; }

  /// Through the money variable: what came in and went out.
  int64_t Credited() const { return credited_; }
  int64_t Debited() const { return debited_; }
  /// At the game's own points: sales (helicopters and items), and upgrades and unlock payments.
  int64_t Income() const { return income_; }
  /// The part of Income from items sold at the item sellers.
  int64_t ItemIncome() const { return itemIncome_; }
  int64_t Spending() const { return spending_; }
  /// Money the points do not explain: money - (opening + income - spending). Zero in a sound run.
  int64_t Unexplained() const;
  /// Game time of the first frame the books did not balance, or -1.
  double FirstUnbalancedAt() const { return firstUnbalancedAt_; }
  int64_t FirstUnbalanced() const { return firstUnbalanced_; }

  int HelicoptersSold() const { return sold_; }
  /// Unlock zones paid to the end in this run (not those the save had open already).
  int UnlocksPaid() const { return unlocksPaid_; }
  /// The upgrade area's levels (engineer speed, machine speed, income), 0 without one.
  const std::array<int, 3>& UpgradeLevels() const { return levels_; }
  /// Build index of the level followed now, -1 for none.
  int Level() const { return level_; }

 private:
  struct Gate {
    platform::Ref<Vantelo::Unlocker> unlocker;
    int paid = 0;
    bool seen = false;
    bool open = true;
  };
  /// An item seller's or an icon flight's running total of credits, and how much of it is booked.
  template <class T>
  struct Tally {
    platform::Ref<T> payer;
    int64_t booked = 0;
  };
  /// Finds the level's points once its save manager has started.
  bool FindLevel(platform::Engine& engine);
  /// Books what a tally credited since it was booked last.
  void Book(int64_t& booked, int64_t credited);
  void FollowMoney(Vantelo::DataAssets::SaveableRuntimeIntVariable* money);
  void OnMoneyChanged(int value);

  platform::Ref<Vantelo::DataAssets::SaveManager> save_;
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> money_;
  platform::ListenerId moneyListener_;
  platform::Ref<CustomerManager> customers_;
  platform::Ref<Vantelo::Pickables::PickableSellerFloatingText> till_;
  platform::Ref<UpgradeArea> upgrades_;
  std::vector<Gate> gates_;
  std::vector<Tally<Vantelo::Pickables::PickableSellerFloatingText>> itemSellers_;
  std::vector<Tally<Vantelo::ScoreMonitorVisualizer>> flights_;
  /// The customer looked at last and whether its payment was booked.
  platform::Ref<Customer> customer_;
  bool customerBooked_ = false;
  int price_ = 0;

  bool opened_ = false;
  int opening_ = 0;
  int lastMoney_ = 0;
  int64_t credited_ = 0, debited_ = 0, income_ = 0, spending_ = 0, itemIncome_ = 0;
  double firstUnbalancedAt_ = -1;
  int64_t firstUnbalanced_ = 0;
  int sold_ = 0;
  int unlocksPaid_ = 0;
  std::array<int, 3> levels_{};
  int level_ = -1;
  uint64_t lookedAtFrame_ = 0;
};

}  // namespace economy
