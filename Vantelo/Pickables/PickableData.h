#pragma once

#include "platform/core/Range.h"
#include "platform/data/Asset.h"

namespace Vantelo::Pickables {

/// The data of one pickable kind, shared by every copy of its template.
class PickableData : public platform::Asset {
 public:
  /// Carriers hold the kind on their visible grid stack (true) or in their hidden inventory (false).
  bool IsVisible = true;
  /// Money credited when a seller sells one item of the kind.
  int SellValue = 0;

  template <class V>
  void Fields(V& v) {
    v("IsVisible", IsVisible);
    v("SellValue", SellValue, platform::Range{0, 1000000000});
  }
};

}  // namespace Vantelo::Pickables
