#include "platform/PlatformTypes.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& types) {
  // The engine layer's own components (physics, rendering, UI) register here as they are added.
  (void)types;
}

}  // namespace platform
