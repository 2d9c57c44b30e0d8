#pragma once

#include "app/CommandLine.h"
#include "platform/backend/Window.h"

namespace platform {
class TypeRegistry;
}

namespace app {

/// Every component and asset type of the engine, the framework, the template and the game.
void RegisterAllTypes(platform::TypeRegistry& types);

/// Runs the game with the given options; returns the process exit code. With a window opener (the
/// executable passes the backend's) it plays in a window where one opens, else headless.
int RunGame(const Options& options, platform::WindowOpener openWindow = nullptr);

}  // namespace app
