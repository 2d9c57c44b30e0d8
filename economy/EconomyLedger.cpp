#include "economy/EconomyLedger.h"

#include <algorithm>

#include "Vantelo/Pickables/PickableSellerFloatingImage.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace economy {

namespace {

/// Frames between two looks for a level while none is followed (during a load).
constexpr uint64_t kLookEvery = 15;

std::array<int, 3> LevelsOf(const UpgradeArea& area) {
  return {area.EngineerSpeedLvl(), area.MachineSpeedLvl(), area.IncomeAmountLvl()};
}

}  // namespace

EconomyLedger::~EconomyLedger() {
  if (auto* money = money_.Get()) money->ValueChanged.Remove(moneyListener_);
}

int64_t EconomyLedger::Unexplained() const {
  return opened_ ? static_cast<int64_t>(Money()) - (opening_ + income_ - spending_) : 0;
}

void EconomyLedger::Book(int64_t& booked, int64_t credited) {
  itemIncome_ += credited - booked;
  income_ += credited - booked;
  booked = credited;
}

void EconomyLedger::FollowMoney(Vantelo::DataAssets::SaveableRuntimeIntVariable* money) {
  if (money == money_.Get()) return;
  if (auto* old = money_.Get()) old->ValueChanged.Remove(moneyListener_);
  money_ = money;
  if (money) moneyListener_ = money->ValueChanged.Add([this](int value) { OnMoneyChanged(value); });
}

void EconomyLedger::OnMoneyChanged(int value) {
  // Writes while no level is followed are the save manager's restore of the next one.
  if (opened_ && save_) {
    const int64_t delta = static_cast<int64_t>(value) - lastMoney_;
    if (delta > 0) credited_ += delta;
    if (delta < 0) debited_ -= delta;
  }
  lastMoney_ = value;
}

bool EconomyLedger::FindLevel(platform::Engine& engine) {
  for (auto* manager : engine.FindObjectsOfType<Vantelo::DataAssets::SaveManager>())
    if (manager->HasStarted()) {
      save_ = manager;
      break;
    }
  Vantelo::DataAssets::SaveManager* save = save_.Get();
  if (!save) return false;
  for (const auto& saveable : save->Saveables())
    if (auto* v = dynamic_cast<Vantelo::DataAssets::SaveableRuntimeIntVariable*>(saveable.Get());
        v && v->GetGuid() == "money")
      FollowMoney(v);
  customers_ = engine.FindObjectOfType<CustomerManager>(true);
  const SellArea* sellArea = engine.FindObjectOfType<SellArea>(true);
  till_ = sellArea ? sellArea->Seller() : nullptr;
  upgrades_ = engine.FindObjectOfType<UpgradeArea>(true);
  levels_ = upgrades_ ? LevelsOf(*upgrades_) : std::array<int, 3>{};
  // The item sellers that pay into this money: those that credit it as items land, and the icon
  // flights that credit it as they reach the counter (an asset, shared by the sellers that use it).
  itemSellers_.clear();
  flights_.clear();
  for (auto* seller : engine.FindObjectsOfType<Vantelo::Pickables::PickableSellerFloatingText>(true))
    if (seller->Income() == money_.Get()) itemSellers_.push_back({seller, seller->ItemsCredited()});
  for (auto* seller : engine.FindObjectsOfType<Vantelo::Pickables::PickableSellerFloatingImage>(true)) {
    auto* flight = const_cast<Vantelo::ScoreMonitorVisualizer*>(seller->Visualizer());
    if (!flight || flight->Resource() != money_.Get() ||
        std::any_of(flights_.begin(), flights_.end(), [&](const auto& t) { return t.payer.Get() == flight; }))
      continue;
    flights_.push_back({flight, flight->Credited()});
  }
  gates_.clear();
  for (Vantelo::Unlocker* unlocker : engine.FindObjectsOfType<Vantelo::Unlocker>(true)) gates_.push_back({unlocker});
  customer_ = customers_ ? customers_->WaitingCustomer() : nullptr;
  customerBooked_ = customer_ && customer_->hasPaid;
  price_ = till_ ? till_->amountToSell : 0;
  level_ = save->gameObject().GetScene() ? save->gameObject().GetScene()->BuildIndex() : -1;
  if (!opened_) {
    opened_ = true;
    opening_ = Money();
  }
  lastMoney_ = Money();
  return true;
}

void EconomyLedger::Observe(platform::Engine& engine) {
  if (!save_) {
    level_ = -1;
    if (engine.FrameCount() < lookedAtFrame_ + kLookEvery && lookedAtFrame_ != 0) return;
    lookedAtFrame_ = engine.FrameCount();
    if (!FindLevel(engine)) return;
  }

  // A sale: the customer looked at has paid since, at the price the till asked until then.
  if (Customer* c = customer_.Get(); c && c->hasPaid && !customerBooked_) {
    income_ += price_;
    ++sold_;
    customerBooked_ = true;
  }
  // The one waiting now; the buyer stays in view until the next one is made.
  if (Customer* waiting = customers_ ? customers_->WaitingCustomer() : nullptr;
      waiting && waiting != customer_.Get()) {
    customer_ = waiting;
    customerBooked_ = waiting->hasPaid;
    if (waiting->hasPaid) {
      income_ += price_;
      ++sold_;
    }
  }
  if (const auto* till = till_.Get()) price_ = till->amountToSell;
  // Items sold at the item sellers, as far as their credits have reached the money.
  for (auto& t : itemSellers_)
    if (const auto* seller = t.payer.Get()) Book(t.booked, seller->ItemsCredited());
  for (auto& t : flights_)
    if (const auto* flight = t.payer.Get()) Book(t.booked, flight->Credited());

  // Upgrades: each level risen was bought at the price of the level it left.
  if (const UpgradeArea* area = upgrades_.Get()) {
    const std::array<int, 3> now = LevelsOf(*area);
    constexpr std::array<int64_t, 3> steps = {UpgradeArea::ENGINEER_PRICE_STEP, UpgradeArea::MACHINE_PRICE_STEP,
                                              UpgradeArea::INCOME_PRICE_STEP};
    for (int k = 0; k < 3; ++k) {
      for (; levels_[k] < now[k]; ++levels_[k]) spending_ += levels_[k] * steps[k];
      levels_[k] = now[k];
    }
  }

  // Unlock payments, from the moment each zone has come alive (its saved payment restored).
  for (Gate& gate : gates_) {
    const Vantelo::Unlocker* unlocker = gate.unlocker.Get();
    if (!unlocker) continue;
    const int paid = unlocker->CollectedResource();
    if (!gate.seen) {
      if (!unlocker->HasStarted()) continue;
      gate.seen = true;
      gate.open = unlocker->CanWork();
      gate.paid = paid;
      continue;
    }
    if (paid > gate.paid) spending_ += paid - gate.paid;
    gate.paid = paid;
    if (gate.open && !unlocker->CanWork()) {
      gate.open = false;
      ++unlocksPaid_;
    }
  }

  if (const int64_t off = Unexplained(); off != 0 && firstUnbalancedAt_ < 0) {
    firstUnbalancedAt_ = engine.Now();
    firstUnbalanced_ = off;
  }
}

}  // namespace economy
