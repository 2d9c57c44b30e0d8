#pragma once

#include <vector>

#include "Vantelo/Pools/PickablePoolerSO.h"
#include "platform/core/Range.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"

namespace Vantelo::Pickables {

/// One input of a multiple-condition zone: a kind and how many of it one output needs.
struct TypeCountPair {
  platform::Ref<Pools::PickablePoolerSO> PickablePooler;
  int Count = 1;

  template <class V>
  void Fields(V& v) {
    v("PickablePooler", PickablePooler);
    v("Count", Count, platform::Range{-1000000, 1000000});
  }
};

/// The inputs and the output of a multiple-condition zone. The order of the pairs is the order in
/// which a carrier's items are taken.
class PickableCollectorMultipleConditionRuleset : public platform::Asset {
 public:
  std::vector<TypeCountPair> TypeCountPairs;
  platform::Ref<Pools::PickablePoolerSO> OutputPooler;

  template <class V>
  void Fields(V& v) {
    v("TypeCountPairs", TypeCountPairs);
    v("OutputPooler", OutputPooler);
  }

  /// Whether some pair names this very kind.
  bool Contains(const Pools::PickablePoolerSO* p) const {
    for (const TypeCountPair& pair : TypeCountPairs)
      if (pair.PickablePooler.Get() == p) return true;
    return false;
  }
};

}  // namespace Vantelo::Pickables
