#pragma once

namespace platform {
class TypeRegistry;
}

/// Registers the game's own component and data asset types for the data files.
void RegisterHelicopterFactoryTypes(platform::TypeRegistry& types);
