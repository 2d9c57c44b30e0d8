#pragma once

namespace platform {
class TypeRegistry;
}

namespace Vantelo {

/// Registers the framework's component and data asset types for the data files.
void RegisterVanteloTypes(platform::TypeRegistry& types);

}  // namespace Vantelo
