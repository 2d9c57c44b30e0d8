#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"

namespace Vantelo {

/// The grid layout of every stack: slots run along local x (a row of ColumnCount), then along local z
/// (RowCount rows make a layer), then up by HeightOffset per layer. All counts must be at least 1.
struct RowColumnHeight {
  int RowCount = 1;
  int ColumnCount = 1;
  int HeightCount = 1;
  /// Distance between two layers, in the stacking point's local units.
  float HeightOffset = 0;
  /// Distance between two neighbouring slots of a layer, in the same units.
  float RowColumnOffset = 0;

  template <class V>
  void Fields(V& v) {
    v("RowCount", RowCount, platform::Range{1, 100});
    v("ColumnCount", ColumnCount, platform::Range{1, 100});
    v("HeightCount", HeightCount, platform::Range{1, 100});
    v("HeightOffset", HeightOffset, platform::Range{0, 10000});
    v("RowColumnOffset", RowColumnOffset, platform::Range{0, 10000});
  }

  int GetCapacity() const { return RowCount * ColumnCount * HeightCount; }

  /// Slot i in the stacking point's local space. Indices past the capacity go on upward.
  platform::Vec3 Slot(int i) const {
    const int c = ColumnCount, r = RowCount;
    return {RowColumnOffset * static_cast<float>(i % c), HeightOffset * static_cast<float>(i / (r * c)),
            RowColumnOffset * static_cast<float>((i / c) % r)};
  }
};

}  // namespace Vantelo
