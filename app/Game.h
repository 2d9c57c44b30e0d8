#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/backend/Window.h"

namespace platform {
class TypeRegistry;
}  // namespace platform

namespace app {

/// Every component and asset type of the engine, the framework, the template and the game.
void RegisterAllTypes(platform::TypeRegistry& types);

/// Runs the game with the given options; returns the process exit status (`ExitCode`). With a window
/// opener (the executable passes the backend's) it plays in a window where one opens, else headless.
/// The assets are looked for around `executable` unless --assets names them.
int RunGame(const Options& options, platform::WindowOpener openWindow, const std::filesystem::path& executable);

/// The folders searched for the assets, in order, for --help.
std::vector<std::string> AssetFolderList(const std::filesystem::path& executable);

}  // namespace app
