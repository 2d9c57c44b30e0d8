#pragma once

#include "platform/scene/Component.h"

namespace Vantelo::LevelGeneration {

/// Marks the root of a group template: the obstacles or pickups placed together on one tile.
class Group : public platform::Component {};

}  // namespace Vantelo::LevelGeneration
