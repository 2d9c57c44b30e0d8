#pragma once

#include "platform/data/EnumInfo.h"

/// The local axis a rotation turns about.
enum class RotationDirection : int { X = 0, Y = 1, Z = 2 };

PLATFORM_ENUM(RotationDirection, "X", "Y", "Z");
