#pragma once

#include "Vantelo/Pools/PickablePoolerSO.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"

namespace Vantelo::Pickables {

/// The input kind a stockpiler factory accepts and the output kind it turns each input into.
class PickableCollectorStockpilerRuleset : public platform::Asset {
 public:
  platform::Ref<Pools::PickablePoolerSO> InputPoolerSO;
  platform::Ref<Pools::PickablePoolerSO> OutputPoolerSO;

  template <class V>
  void Fields(V& v) {
    v("InputPoolerSO", InputPoolerSO);
    v("OutputPoolerSO", OutputPoolerSO);
  }
};

}  // namespace Vantelo::Pickables
