#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gl {

/// A sprite's picture as a texture takes it: RGBA, 8 bits a channel, the bottom row first, colours
/// premultiplied by alpha (so that blending and filtering never pick up the colour of the invisible
/// pixels around a shape).
struct SpriteImage {
  /// Wider or higher pictures are refused before they are decoded: nothing shown needs more, and
  /// a file's header alone must not make the game allocate gigabytes.
  static constexpr int kMaxSide = 4096;

  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;

  /// The PNG file's bytes decoded, or nothing with the reason in `why`.
  static std::optional<SpriteImage> Decode(std::string_view png, std::string& why);
};

}  // namespace platform::gl
