#include "platform/engine/Systems.h"

#include "platform/engine/Engine.h"

namespace platform {

void InstallStandardSystems(Engine& engine) {
  // One line per system; the order is the order of their hooks within a phase.
  (void)engine;
}

}  // namespace platform
