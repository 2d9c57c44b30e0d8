#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

/// Lets data switch its own object on and off: authored events and delayed calls reach objects only
/// through a component's operations. Authored listeners reach components of inactive objects too, so
/// an Activator on a hidden object can reveal it.
class Activator final : public Component {
 public:
  void SetActive(bool active) { gameObject().SetActive(active); }
  void Activate() { SetActive(true); }
  void Deactivate() { SetActive(false); }
  void Toggle() { SetActive(!gameObject().ActiveSelf()); }
};

}  // namespace platform
