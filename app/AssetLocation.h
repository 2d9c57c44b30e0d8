#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace app {

/// The folders the executable looks in for its assets when --assets does not name one, in order:
/// `assets/` next to the executable, the installed folder (`<prefix>/share/helicopter-factory/assets`
/// for an executable in `<prefix>/bin`), and the source tree it was built from.
std::vector<std::filesystem::path> AssetFolders(const std::filesystem::path& executable);

/// The first of `folders` that holds a build.json.
std::optional<std::filesystem::path> FindAssets(const std::vector<std::filesystem::path>& folders);

/// The running executable's path (from /proc/self/exe), else `argv0` made absolute.
std::filesystem::path ExecutablePath(const char* argv0);

}  // namespace app
