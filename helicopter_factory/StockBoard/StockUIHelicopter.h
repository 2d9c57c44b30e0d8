#pragma once

#include "Vantelo/Pickables/PickableCollectorStockpiler.h"
#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

using Vantelo::Pickables::BoxTypes;

/// The stock board (one per scene): for each box colour, how many boxes the current helicopter has
/// taken out of how many it needs, as "count/total" labels; and the gate the delivery stations ask
/// before taking a box. A complete colour turns its label green and switches its zone off.
///
/// The green and pink rows use each other's label and zone fields (`pinkBoxTxt` shows green). The
/// orange, green and pink rows are meant to be always there; any row whose label or zone is empty is
/// skipped by every operation.
class StockUIHelicopter : public platform::Component, public Vantelo::Pickables::IStockBoard {
 public:
  int orangeBoxCount = 0;
  int pinkBoxCount = 0;
  int greenBoxCount = 0;
  int redBoxCount = 0;
  int blueBoxCount = 0;

  template <class V>
  void Fields(V& v) {
    v("orangeBoxTxt", orangeBoxTxt);
    v("greenBoxTxt", greenBoxTxt);
    v("pinkBoxTxt", pinkBoxTxt);
    v("redBoxTxt", redBoxTxt);
    v("blueBoxTxt", blueBoxTxt);
    v("totalOrangeCount", totalOrangeCount, platform::Range{0, 10000});
    v("totalPinkCount", totalPinkCount, platform::Range{0, 10000});
    v("totalGreenCount", totalGreenCount, platform::Range{0, 10000});
    v("totalRedCount", totalRedCount, platform::Range{0, 10000});
    v("totalBlueCount", totalBlueCount, platform::Range{0, 10000});
    v("orangeStockpiler", orangeStockpiler);
    v("greenStockpiler", greenStockpiler);
    v("pinkStockpiler", pinkStockpiler);
    v("redsSockpiler", redsSockpiler);
    v("blueSockpiler", blueSockpiler);
  }

  void OnCreate() override;

  /// While the colour is short, counts one box and answers true. At its total, marks the colour
  /// complete (label green, zone off) and answers false; past it, answers false.
  bool isAvailable(BoxTypes boxTypes) override;
  void UpdateText(BoxTypes boxTypes) override;
  /// Marks complete every colour whose count equals its total.
  void EqualityCheck();
  /// A new helicopter: every count 0, every label white, every zone on again, and the boxes stacked
  /// at each zone for the last one back in their pools.
  void ResetEverything();

  /// Boxes of the colour accepted for the current helicopter.
  int Count(BoxTypes boxTypes) const;
  /// Boxes of the colour a helicopter takes, as the board shows.
  int Total(BoxTypes boxTypes) const;

 private:
  /// One row as every operation pairs its fields.
  struct Row {
    int* count = nullptr;
    int total = 0;
    platform::Text* label = nullptr;
    Vantelo::Pickables::PickableCollectorStockpiler* zone = nullptr;
    bool Present() const { return label && zone; }
  };
  Row RowOf(BoxTypes boxTypes);
  static void WriteLabel(const Row& row);
  static void MarkComplete(const Row& row);

  platform::Ref<platform::Text> orangeBoxTxt;
  platform::Ref<platform::Text> greenBoxTxt;
  platform::Ref<platform::Text> pinkBoxTxt;
  platform::Ref<platform::Text> redBoxTxt;
  platform::Ref<platform::Text> blueBoxTxt;
  int totalOrangeCount = 0;
  int totalPinkCount = 0;
  int totalGreenCount = 0;
  int totalRedCount = 0;
  int totalBlueCount = 0;
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> orangeStockpiler;
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> greenStockpiler;
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> pinkStockpiler;
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> redsSockpiler;
  platform::Ref<Vantelo::Pickables::PickableCollectorStockpiler> blueSockpiler;
};
