#pragma once

#include "platform/data/EnumInfo.h"

/// A tag of a level; nothing reads the tags at run time.
enum class LevelType : int { Default = 0 };

PLATFORM_ENUM(LevelType, "Default");
