#pragma once

#include <cstdint>

#include "platform/data/EnumInfo.h"

namespace Vantelo::Pickables {

/// The five box colours. The values are part of the data (scenes may give them as integers).
enum class BoxTypes : std::int32_t { Green = 0, Orange = 1, Pink = 2, Red = 3, Blue = 4 };

}  // namespace Vantelo::Pickables

PLATFORM_ENUM(Vantelo::Pickables::BoxTypes, "Green", "Orange", "Pink", "Red", "Blue");
