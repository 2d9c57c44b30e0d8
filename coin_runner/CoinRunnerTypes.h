#pragma once

namespace platform {
class TypeRegistry;
}

/// Registers the coin runner's component types for the data files.
void RegisterCoinRunnerTypes(platform::TypeRegistry& types);
