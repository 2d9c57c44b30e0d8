#pragma once

#include "Vantelo/DataAssets/SaveableSO.h"
#include "platform/core/Range.h"

namespace Vantelo::DataAssets {

/// A saveable integer, such as the player's money. Every write announces the new value.
class SaveableRuntimeIntVariable : public SaveableSO {
 public:
  /// Raised with the new value after every write, also when the value did not change.
  platform::EventList<int> ValueChanged;

  template <class V>
  void Fields(V& v) {
    SaveableSO::Fields(v);
    v("_initialValue", _initialValue, platform::Range{-1000000000, 1000000000});
  }

  int RuntimeValue() const { return _runtimeValue; }
  void SetRuntimeValue(int value) {
    _runtimeValue = value;
    ValueChanged.Invoke(value);
  }

  std::any GetDefaultValue() const override { return _initialValue; }
  std::any CaptureState() const override { return _runtimeValue; }
  void RestoreState(const std::any& value) override {
    if (const int* v = std::any_cast<int>(&value)) SetRuntimeValue(*v);
  }

 private:
  int _initialValue = 0;
  int _runtimeValue = 0;
};

}  // namespace Vantelo::DataAssets
