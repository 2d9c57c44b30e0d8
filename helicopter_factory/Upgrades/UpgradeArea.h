#pragma once

#include <cstdint>
#include <vector>

#include "Base/Scripts/Systems/Foundations/TriggerListeners.h"
#include "Vantelo/ArcadeIdleMover.h"
#include "Vantelo/DataAssets/MovementDataSO.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/PickableSellerFloatingText.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

/// The zone where money buys three upgrades, each with its own level from 1 up and no highest level:
/// engineer speed (the worker walks faster), machine speed (every listed factory converts faster) and
/// income (each helicopter sells for more). The worker walking in pops the panel up; any collider
/// leaving shrinks it away. The panel's buttons call the three purchases.
///
/// A button whose price the money cannot pay is greyed and does nothing but shake, with a short "not
/// enough" label.
///
/// With the three saved-level variables set (and listed by the save manager) the levels survive a
/// restart: a restored level applies its effects without charging again (docs/data-format.md).
class UpgradeArea : public platform::Component, public ITriggerEnter<Vantelo::ArcadeIdleMover> {
 public:
  /// Price of the next level is the level times this.
  static constexpr int ENGINEER_PRICE_STEP = 1000;
  static constexpr int MACHINE_PRICE_STEP = 3500;
  static constexpr int INCOME_PRICE_STEP = 1000;
  /// World units per second each engineer level adds to both worker speeds.
  static constexpr float ENGINEER_SPEED_STEP = 0.3f;
  /// Seconds of the panel's grow and shrink.
  static constexpr float PANEL_SECONDS = 0.5f;

  /// The rise of the sale price per income level.
  int IncomeBonusMoney = 2500;

  template <class V>
  void Fields(V& v) {
    v("dollarSource", dollarSource);
    v("enginerSpeedAmountTxt", enginerSpeedAmountTxt);
    v("machineSpeedAmountTxt", machineSpeedAmountTxt);
    v("incomeAmountTxt", incomeAmountTxt);
    v("enginerSpeedLvlTxt", enginerSpeedLvlTxt);
    v("machineSpeedLvlTxt", machineSpeedLvlTxt);
    v("incomeAmountLvlTxt", incomeAmountLvlTxt);
    v("UpgradePanel", UpgradePanel);
    v("ArcadeIdleMover", ArcadeIdleMover);
    v("allFactories", allFactories);
    v("pickableSellerFloatingText", pickableSellerFloatingText);
    v("IncomeBonusMoney", IncomeBonusMoney, platform::Range{0, 1000000000});
    v("savedEngineerSpeedLvl", savedEngineerSpeedLvl);
    v("savedMachineSpeedLvl", savedMachineSpeedLvl);
    v("savedIncomeAmountLvl", savedIncomeAmountLvl);
    v("engineerButton", engineerButton);
    v("machineButton", machineButton);
    v("incomeButton", incomeButton);
    v("notEnoughLabel", notEnoughLabel);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// From the worker on entry and on every physics step inside: opens the panel unless it is open or
  /// still closing.
  void TriggerEnter(Vantelo::ArcadeIdleMover* other) override;
  /// Any collider leaving the zone closes the panel.
  void OnTriggerExit(platform::Collider& other) override;

  /// The three purchases, for the panel's buttons. Too little money does nothing; exactly the price is
  /// enough.
  void UpgradeEngineer();
  void UpgradeFactories();
  void UpgradeIncome();

  int EngineerSpeedLvl() const { return engineerSpeedLvl; }
  int MachineSpeedLvl() const { return machineSpeedLvl; }
  int IncomeAmountLvl() const { return incomeAmountLvl; }
  /// The panel is open or still shrinking.
  bool PanelPopped() const { return hasPoppedUI; }
  /// Seconds the "not enough" label shows after a press on an upgrade the money cannot pay.
  static constexpr float NOT_ENOUGH_SECONDS = 1.2f;

 private:
  enum class Kind { Engineer, Machine, Income };
  /// One upgrade as the operations pair its fields.
  struct Line {
    int* level;
    int priceStep;
    platform::Text* priceLabel;
    platform::Text* levelLabel;
    Vantelo::DataAssets::SaveableRuntimeIntVariable* saved;
  };
  Line LineOf(Kind kind);
  platform::Button* ButtonOf(Kind kind) const;
  void Purchase(Kind kind);
  /// Each button pressable exactly while the money pays its price; the others are drawn greyed.
  void RefreshButtons();
  void OnMoneyChanged(int) { RefreshButtons(); }
  /// A press on an upgrade the money cannot pay: the button shakes and the label says why, briefly.
  void NotEnough(Kind kind);
  /// Raises the level to `level` (never lowers it) as a purchase would, without charging; the worker's
  /// speeds are set from the engineer level even when it does not rise.
  void RestoreLevel(Kind kind, int level);
  /// One purchase's effect, `steps` times.
  void ApplyEffect(Kind kind, int steps);
  void SaveLevel(const Line& line);
  void OnSavedEngineerSpeedLvl(int level) { RestoreLevel(Kind::Engineer, level); }
  void OnSavedMachineSpeedLvl(int level) { RestoreLevel(Kind::Machine, level); }
  void OnSavedIncomeAmountLvl(int level) { RestoreLevel(Kind::Income, level); }
  void UpgradeFactory();
  /// The worker's movement data, which the engineer upgrade raises.
  Vantelo::DataAssets::MovementDataSO* MovementData() const;
  static void SetText(platform::Text* text, int lvl);
  static void SetCost(platform::Text* text, int64_t cost);

  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> dollarSource;
  platform::Ref<platform::Text> enginerSpeedAmountTxt;
  platform::Ref<platform::Text> machineSpeedAmountTxt;
  platform::Ref<platform::Text> incomeAmountTxt;
  platform::Ref<platform::Text> enginerSpeedLvlTxt;
  platform::Ref<platform::Text> machineSpeedLvlTxt;
  platform::Ref<platform::Text> incomeAmountLvlTxt;
  bool hasPoppedUI = false;
  int engineerSpeedLvl = 1;
  int machineSpeedLvl = 1;
  int incomeAmountLvl = 1;
  /// The panel with the labels and the three buttons; authored inactive at scale 0.
  platform::Ref<platform::GameObject> UpgradePanel;
  /// The worker, whose movement data the engineer upgrade raises.
  platform::Ref<Vantelo::ArcadeIdleMover> ArcadeIdleMover;
  std::vector<platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler>> allFactories;
  /// The seller that pays for sold helicopters.
  platform::Ref<Vantelo::Pickables::PickableSellerFloatingText> pickableSellerFloatingText;
  /// Where each level is kept between runs; empty keeps it for this scene only.
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> savedEngineerSpeedLvl;
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> savedMachineSpeedLvl;
  platform::Ref<Vantelo::DataAssets::SaveableRuntimeIntVariable> savedIncomeAmountLvl;

  /// The panel's three buttons, greyed while too dear, and the label that shows when one is pressed
  /// anyway; each may be empty.
  platform::Ref<platform::Button> engineerButton;
  platform::Ref<platform::Button> machineButton;
  platform::Ref<platform::Button> incomeButton;
  platform::Ref<platform::GameObject> notEnoughLabel;

  platform::TweenHandle panelTween;
  platform::TweenHandle notEnoughTween;
  platform::TweenHandle shakeTween;
  int notEnoughShows = 0;  // presses refused so far, so only the latest one's timer hides the label
  /// Set while the area writes a saved level, so it does not take its own write for a restore.
  bool savingLevel = false;
};
