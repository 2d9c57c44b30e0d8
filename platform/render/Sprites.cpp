/*
 * Maps a sprite name to its PNG path, refusing names with empty parts or characters outside a
 * small set.
 */
#include "platform/render/Sprites.h"

namespace platform {

std::optional<std::filesystem::path> SpriteFile(const std::filesystem::path& assetsDir, std::string_view name) {
  // The empty test comes first because front() and back() need a character.
  if (name.empty() || name.front() == '/' || name.back() == '/') return std::nullopt;
  std::size_t partStart = 0;
  // Runs one past the end so that the last part is checked like the others: "icons/coin" closes
  // parts at 5 and at 10, while "a//b" fails at 2 on an empty part.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      // Dots are refused altogether, so "." and ".." cannot name a folder.
      if (part.empty()) return std::nullopt;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return std::nullopt;
  }
  return assetsDir / kSpritesFolder / (std::string(name) + ".png");
}

}  // namespace platform
