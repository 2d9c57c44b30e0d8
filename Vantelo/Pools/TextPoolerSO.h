#pragma once

#include "Vantelo/Pools/ObjectPoolerSO.h"
#include "platform/ui/Text.h"

namespace Vantelo::Pools {

/// The pool of world-space text labels: the numbers that float up from a seller's counter. The
/// template's root object carries the Text, so that a copy keeps its canvas with it.
class TextPoolerSO : public ObjectPoolerSO<platform::Text> {};

}  // namespace Vantelo::Pools
