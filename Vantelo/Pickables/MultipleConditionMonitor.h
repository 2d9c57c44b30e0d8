#pragma once

#include <vector>

#include "Vantelo/Pickables/PickableCollectorMultipleCondition.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Vantelo::Pickables {

/// A board that shows how many of each input kind a multiple-condition zone still needs, one text
/// per ruleset pair in ruleset order.
class MultipleConditionMonitor : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_pickableCollectorMultipleCondition", _pickableCollectorMultipleCondition);
    v("_itemCountTexts", _itemCountTexts);
  }

  /// Binds the texts; a zone left empty is looked up among the monitor's parents.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCollected(Pools::PickablePoolerSO* kind, int remaining);
  void OnProduced();

  platform::Ref<PickableCollectorMultipleCondition> _pickableCollectorMultipleCondition;
  std::vector<platform::Ref<platform::Text>> _itemCountTexts;
  platform::OrderedMap<Pools::PickablePoolerSO*, platform::Ref<platform::Text>> _pickableMonitors;
  /// The texts match the ruleset and show its counts.
  bool bound_ = false;
  /// The zone whose events the handlers are on, so they come off the same one.
  platform::Ref<PickableCollectorMultipleCondition> subscribed_;
};

}  // namespace Vantelo::Pickables
