#pragma once

#include "app/CommandLine.h"

namespace platform {
class TypeRegistry;
}

namespace app {

/// Every component and asset type of the engine, the framework, the template and the game.
void RegisterAllTypes(platform::TypeRegistry& types);

/// Runs the game with the given options; returns the process exit code.
int RunGame(const Options& options);

}  // namespace app
