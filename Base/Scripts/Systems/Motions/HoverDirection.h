#pragma once

#include "platform/data/EnumInfo.h"

/// The local axis a hover runs along: y, x or z.
enum class HoverDirection : int { Vertical = 0, Horizontal = 1, Forward = 2 };

PLATFORM_ENUM(HoverDirection, "Vertical", "Horizontal", "Forward");
