#pragma once

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Vantelo {

/// Writes a saveable variable's value into a text, as an amount (`AmountText`: 1500, 12.3K), on every
/// change while active. It does not write on
/// becoming active: until the first change the text shows what it was given, or its last value.
class IntVariableMonitor : public platform::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("_monitorVariable", _monitorVariable);
    v("_monitorText", _monitorText);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnValueChanged(int value);

  platform::Ref<DataAssets::SaveableRuntimeIntVariable> _monitorVariable;
  platform::Ref<platform::Text> _monitorText;
};

}  // namespace Vantelo
