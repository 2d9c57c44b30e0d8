/*
 * Sells three upgrades from one panel, with LineOf pairing each kind with its level, price step,
 * labels and saved variable so that one routine serves all three. A button press goes to Purchase,
 * which takes the money, raises the level, applies the effect and saves. Levels from the saved
 * variables come in through RestoreLevel, which catches up on the effects without payment. Changes
 * of money or level lead to RefreshButtons, while the trigger methods only open and close the
 * panel.
 */
#include "helicopter_factory/Upgrades/UpgradeArea.h"

#include <algorithm>
#include <string>

#include "Vantelo/AmountText.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "platform/tween/Tween.h"

using Vantelo::DataAssets::SaveableRuntimeIntVariable;

void UpgradeArea::OnCreate() {
  platform::Ref<UpgradeArea> self(this);
  for (Kind kind : {Kind::Engineer, Kind::Machine, Kind::Income})
    if (platform::Button* button = ButtonOf(kind))
      button->OnRefused().AddListener([self, kind] {
        if (UpgradeArea* area = self.Get()) area->NotEnough(kind);
      });
  // Only the level labels are written here; a price label keeps its authored text until its level
  // rises.
  SetText(enginerSpeedLvlTxt.Get(), engineerSpeedLvl);
  SetText(machineSpeedLvlTxt.Get(), machineSpeedLvl);
  SetText(incomeAmountLvlTxt.Get(), incomeAmountLvl);
  // A level bought earlier in this run is already in its variable; a restore announces the saved one.
  if (SaveableRuntimeIntVariable* saved = savedEngineerSpeedLvl.Get()) {
    saved->ValueChanged.Add(this, &UpgradeArea::OnSavedEngineerSpeedLvl);
    RestoreLevel(Kind::Engineer, saved->RuntimeValue());
  }
  if (SaveableRuntimeIntVariable* saved = savedMachineSpeedLvl.Get()) {
    saved->ValueChanged.Add(this, &UpgradeArea::OnSavedMachineSpeedLvl);
    RestoreLevel(Kind::Machine, saved->RuntimeValue());
  }
  if (SaveableRuntimeIntVariable* saved = savedIncomeAmountLvl.Get()) {
    saved->ValueChanged.Add(this, &UpgradeArea::OnSavedIncomeAmountLvl);
    RestoreLevel(Kind::Income, saved->RuntimeValue());
  }
}

// Money is followed only while the area is enabled, unlike the saved levels, which are followed
// from OnCreate to OnDestroy. The refresh makes up for changes missed in between.
void UpgradeArea::OnEnable() {
  if (SaveableRuntimeIntVariable* money = dollarSource.Get())
    money->ValueChanged.Add(this, &UpgradeArea::OnMoneyChanged);
  RefreshButtons();
}

void UpgradeArea::OnDisable() {
  if (SaveableRuntimeIntVariable* money = dollarSource.Get())
    money->ValueChanged.Remove(this, &UpgradeArea::OnMoneyChanged);
}

platform::Button* UpgradeArea::ButtonOf(Kind kind) const {
  switch (kind) {
    case Kind::Engineer: return engineerButton.Get();
    case Kind::Machine: return machineButton.Get();
    case Kind::Income: break;
  }
  return incomeButton.Get();
}

void UpgradeArea::RefreshButtons() {
  const SaveableRuntimeIntVariable* money = dollarSource.Get();
  for (Kind kind : {Kind::Engineer, Kind::Machine, Kind::Income}) {
    platform::Button* button = ButtonOf(kind);
    if (!button) continue;
    const Line line = LineOf(kind);
    // A machine level of 3 makes the next one cost 3 x 3500 = 10500. Purchase works out its price
    // the same way, and the two must agree or a lit button could refuse to sell.
    const int64_t price = static_cast<int64_t>(*line.level) * line.priceStep;
    const bool affordable = money && money->RuntimeValue() >= price;
    if (button->Interactable() != affordable) button->SetInteractable(affordable);
  }
}

void UpgradeArea::NotEnough(Kind kind) {
  if (platform::Button* button = ButtonOf(kind)) {
    // Finishes a shake still running, so that the new punch does not start from a half-shaken
    // scale.
    shakeTween.Complete();
    shakeTween = platform::Tween::PunchScale(button->transform(), {0.15f, 0.15f, 0.15f}, 0.3f);
  }
  platform::GameObject* label = notEnoughLabel.Get();
  if (!label) return;
  label->SetActive(true);
  notEnoughTween.Kill();
  label->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
  notEnoughTween = platform::Tween::Scale(label->transform(), {1, 1, 1}, 0.15f).SetEase(platform::Ease::OutBack);
  // Only the latest press hides it: one pressed again keeps it up its full time.
  const int shown = ++notEnoughShows;
  platform::Ref<UpgradeArea> self(this);
  engine().CallLater(
      NOT_ENOUGH_SECONDS,
      [self, shown] {
        UpgradeArea* area = self.Get();
        if (!area || area->notEnoughShows != shown) return;
        if (platform::GameObject* l = area->notEnoughLabel.Get()) l->SetActive(false);
      },
      this);
}

void UpgradeArea::OnDestroy() {
  if (SaveableRuntimeIntVariable* saved = savedEngineerSpeedLvl.Get())
    saved->ValueChanged.Remove(this, &UpgradeArea::OnSavedEngineerSpeedLvl);
  if (SaveableRuntimeIntVariable* saved = savedMachineSpeedLvl.Get())
    saved->ValueChanged.Remove(this, &UpgradeArea::OnSavedMachineSpeedLvl);
  if (SaveableRuntimeIntVariable* saved = savedIncomeAmountLvl.Get())
    saved->ValueChanged.Remove(this, &UpgradeArea::OnSavedIncomeAmountLvl);
}

void UpgradeArea::TriggerEnter(Vantelo::ArcadeIdleMover*) {
  if (hasPoppedUI) return;
  platform::GameObject* panel = UpgradePanel.Get();
  if (!panel) return;
  // Set before the tween starts, so the calls that follow on later physics steps do not restart
  // the growth.
  hasPoppedUI = true;
  panel->SetActive(true);
  panelTween.Kill();
  panelTween =
      platform::Tween::Scale(panel->transform(), {1, 1, 1}, PANEL_SECONDS).SetEase(platform::Ease::InOutBack);
}

void UpgradeArea::OnTriggerExit(platform::Collider&) {
  if (!hasPoppedUI) return;
  platform::GameObject* panel = UpgradePanel.Get();
  if (!panel) {
    // Without a panel no shrink would run to clear the flag, and the area could not open again.
    hasPoppedUI = false;
    return;
  }
  panelTween.Kill();
  platform::Ref<UpgradeArea> self(this);
  panelTween = platform::Tween::Scale(panel->transform(), {0, 0, 0}, PANEL_SECONDS)
                   .SetEase(platform::Ease::InOutBack)
                   .OnComplete([self] {
                     UpgradeArea* area = self.Get();
                     if (!area) return;
                     // Cleared only when the shrink ends. A worker who came back meanwhile gets
                     // the panel on the next physics step inside.
                     area->hasPoppedUI = false;
                     if (platform::GameObject* p = area->UpgradePanel.Get()) p->SetActive(false);
                   });
}

void UpgradeArea::UpgradeEngineer() { Purchase(Kind::Engineer); }
void UpgradeArea::UpgradeFactories() { Purchase(Kind::Machine); }
void UpgradeArea::UpgradeIncome() { Purchase(Kind::Income); }

// The result points straight at the level member, so a change through `line.level` changes the
// area itself. Income is the fall-through case, as in ButtonOf.
UpgradeArea::Line UpgradeArea::LineOf(Kind kind) {
  switch (kind) {
    case Kind::Engineer:
      return {&engineerSpeedLvl, ENGINEER_PRICE_STEP, enginerSpeedAmountTxt.Get(), enginerSpeedLvlTxt.Get(),
              savedEngineerSpeedLvl.Get()};
    case Kind::Machine:
      return {&machineSpeedLvl, MACHINE_PRICE_STEP, machineSpeedAmountTxt.Get(), machineSpeedLvlTxt.Get(),
              savedMachineSpeedLvl.Get()};
    case Kind::Income:
      break;
  }
  return {&incomeAmountLvl, INCOME_PRICE_STEP, incomeAmountTxt.Get(), incomeAmountLvlTxt.Get(),
          savedIncomeAmountLvl.Get()};
}

// With 2500 in hand and the engineer level at 2, the price is 2000: 500 is left, the level becomes
// 3 and the label shows the next price, 3000.
void UpgradeArea::Purchase(Kind kind) {
  const Line line = LineOf(kind);
  SaveableRuntimeIntVariable* money = dollarSource.Get();
  if (!money) return;
  // Prices grow without bound; in 64 bits they cannot wrap round to something affordable.
  const int64_t price = static_cast<int64_t>(*line.level) * line.priceStep;
  if (money->RuntimeValue() - price < 0) return;
  // The narrowing loses nothing: the price is positive and at most the balance, so the rest lies
  // between 0 and the balance.
  money->SetRuntimeValue(static_cast<int>(money->RuntimeValue() - price));
  ++*line.level;
  SetText(line.levelLabel, *line.level);
  SetCost(line.priceLabel, static_cast<int64_t>(*line.level) * line.priceStep);
  ApplyEffect(kind, 1);
  SaveLevel(line);
  // A refresh set off by the payment above still saw the old level, so the buttons are judged
  // again at the new price.
  RefreshButtons();
  // Comes last, when both the reduced money and the raised level are in their variables.
  Vantelo::DataAssets::SaveManager::SaveProgress();
}

void UpgradeArea::RestoreLevel(Kind kind, int level) {
  if (savingLevel) return;
  const Line line = LineOf(kind);
  // A variable never restored yet reads 0; levels start at 1.
  level = std::max(level, 1);
  if (level < *line.level) {
    // Levels only rise: an older save (a scene loaded again in this run) gets the bought level back.
    SaveLevel(line);
    return;
  }
  // Taken before the level is overwritten. From level 1 to a saved 4 gives 3 steps: three upgrades
  // for each factory, or three income bonuses.
  const int steps = level - *line.level;
  if (steps > 0) {
    *line.level = level;
    SetText(line.levelLabel, level);
    SetCost(line.priceLabel, static_cast<int64_t>(level) * line.priceStep);
    RefreshButtons();
  }
  if (kind == Kind::Engineer) {
    // The speeds live in a data asset that every yard's worker shares and that outlasts the scene, so
    // they are set from this yard's level (also at level 1) rather than raised: neither a scene loaded
    // once more nor another yard's purchases add to them.
    if (Vantelo::DataAssets::MovementDataSO* data = MovementData())
      data->SetRaiseAboveBase(ENGINEER_SPEED_STEP * static_cast<float>(level - 1));
    return;
  }
  ApplyEffect(kind, steps);
}

// Effects add to what is already there, so each level must be applied exactly once; zero steps
// change nothing. The engineer branch serves purchases only, because RestoreLevel sets those
// speeds itself and returns earlier.
void UpgradeArea::ApplyEffect(Kind kind, int steps) {
  for (int i = 0; i < steps; ++i) {
    if (kind == Kind::Engineer) {
      if (Vantelo::DataAssets::MovementDataSO* data = MovementData()) {
        data->SideMoveSpeed += ENGINEER_SPEED_STEP;
        data->ForwardMoveSpeed += ENGINEER_SPEED_STEP;
      }
    } else if (kind == Kind::Machine) {
      UpgradeFactory();
    } else if (Vantelo::Pickables::PickableSellerFloatingText* seller = pickableSellerFloatingText.Get()) {
      seller->amountToSell += IncomeBonusMoney;
    }
  }
}

Vantelo::DataAssets::MovementDataSO* UpgradeArea::MovementData() const {
  Vantelo::ArcadeIdleMover* mover = ArcadeIdleMover.Get();
  return mover ? mover->_movementDataSO.Get() : nullptr;
}

void UpgradeArea::SaveLevel(const Line& line) {
  if (!line.saved) return;
  savingLevel = true;
  line.saved->SetRuntimeValue(*line.level);
  savingLevel = false;
}

// One step upgrades every factory in the list once; empty entries are skipped.
void UpgradeArea::UpgradeFactory() {
  for (const auto& factory : allFactories)
    if (Vantelo::Pickables::PickableCollectorStockpiler* f = factory.Get()) f->Upgrade();
}

void UpgradeArea::SetText(platform::Text* text, int lvl) { if (text) text->SetText("Lvl." + std::to_string(lvl)); }

// The coin beside the label says what the amount is.
void UpgradeArea::SetCost(platform::Text* text, int64_t cost) { if (text) text->SetText(Vantelo::AmountText(cost)); }
