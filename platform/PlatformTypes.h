#pragma once

namespace platform {

class TypeRegistry;

/// Registers every component and asset type of the engine layer for the data files.
void RegisterPlatformTypes(TypeRegistry& types);

}  // namespace platform
