#pragma once

namespace platform {
class TypeRegistry;
}

/// Registers the game template's component and data asset types for the data files.
void RegisterBaseTypes(platform::TypeRegistry& types);
