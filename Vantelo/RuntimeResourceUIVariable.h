#pragma once

#include "Vantelo/ResourceUI.h"
#include "platform/core/Ref.h"
#include "platform/data/Asset.h"

namespace Vantelo {

/// A slot naming the money icon that is on screen now, so that code outside the screen layer can fly
/// income into it. The icon registers itself while it is active.
class RuntimeResourceUIVariable : public platform::Asset {
 public:
  template <class V>
  void Fields(V& v) {
    v("_initialValue", _initialValue);
  }

  void OnLoad() override { ResetState(); }

  /// The registered icon, or null (also once it has been destroyed).
  ResourceUI* RuntimeValue() const { return _runtimeValue.Get(); }
  void SetRuntimeValue(ResourceUI* value) { _runtimeValue = value; }
  /// Back to the value the asset was authored with (normally none).
  void ResetState() { _runtimeValue = _initialValue; }

 private:
  platform::Ref<ResourceUI> _initialValue;
  platform::Ref<ResourceUI> _runtimeValue;
};

}  // namespace Vantelo
