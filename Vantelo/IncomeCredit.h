#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"

namespace Vantelo {

/// Adds `amount` to the variable through its setter, so that its listeners hear of it. The sum stops at
/// the ends of the int range instead of wrapping the balance round to the other sign.
inline void CreditIncome(DataAssets::SaveableRuntimeIntVariable& resource, int amount) {
  const int64_t sum = static_cast<int64_t>(resource.RuntimeValue()) + amount;
  resource.SetRuntimeValue(static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

}  // namespace Vantelo
