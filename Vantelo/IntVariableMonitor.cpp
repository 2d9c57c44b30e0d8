#include "Vantelo/IntVariableMonitor.h"

#include <string>

#include "Vantelo/AmountText.h"

namespace Vantelo {

void IntVariableMonitor::OnEnable() {
  if (auto* variable = _monitorVariable.Get())
    variable->ValueChanged.Add(this, &IntVariableMonitor::OnValueChanged);
}

void IntVariableMonitor::OnDisable() {
  if (auto* variable = _monitorVariable.Get())
    variable->ValueChanged.Remove(this, &IntVariableMonitor::OnValueChanged);
}

void IntVariableMonitor::OnValueChanged(int value) {
  // Plain digits with a leading '-': short enough for the string's inline buffer, so no allocation.
  if (platform::Text* text = _monitorText.Get()) text->SetText(AmountText(value));
}

}  // namespace Vantelo
