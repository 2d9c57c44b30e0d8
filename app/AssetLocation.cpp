/*
 * Works out where the executable is and which candidate folder beside or around it holds the
 * assets.
 */
#include "app/AssetLocation.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> AssetFolders(const fs::path& executable) {
  const fs::path dir = executable.parent_path();
  // Paths compare as text, so `..` is folded away for the duplicate check below.
  std::vector<fs::path> folders{dir / "assets", (dir / HF_INSTALLED_ASSETS_FROM_BIN).lexically_normal()};
  const fs::path source = HF_SOURCE_ASSETS_DIR;
  if (source != folders[0] && source != folders[1]) folders.push_back(source);
  return folders;
}

std::optional<fs::path> FindAssets(const std::vector<fs::path>& folders) {
  for (const fs::path& folder : folders) {
    std::error_code error;
    // With an `error_code` an unreadable folder counts as a miss instead of throwing, and the
    // search goes on.
    if (fs::is_regular_file(folder / "build.json", error)) return folder;
  }
  return std::nullopt;
}

fs::path ExecutablePath(const char* argv0) {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self;
  return fs::absolute(argv0 ? fs::path(argv0) : fs::path("helicopter-factory"), error);
}

}  // namespace app
