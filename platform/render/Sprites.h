#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

/// Where sprites live: a sprite named `icons/coin` (an image's `sprite`, a material's `texture`) is
/// the picture `sprites/icons/coin.png` under the assets folder.
inline constexpr const char* kSpritesFolder = "sprites";

/// The PNG file of a sprite, or nothing for a name that is empty or would leave the sprites folder
/// (absolute, with "." or ".." parts, or with characters other than letters, digits, '_', '-' and
/// '/' between parts).
std::optional<std::filesystem::path> SpriteFile(const std::filesystem::path& assetsDir, std::string_view name);

}  // namespace platform
