#pragma once

#include "Vantelo/Pools/ObjectPoolerSO.h"
#include "Vantelo/ScoreMovable.h"

namespace Vantelo::Pools {

/// The pool of the icons that fly from a sale on screen into the money icon.
class ScoreMovablePoolerSO : public ObjectPoolerSO<ScoreMovable> {};

}  // namespace Vantelo::Pools
