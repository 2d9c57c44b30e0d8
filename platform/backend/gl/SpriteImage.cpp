#include "platform/backend/gl/SpriteImage.h"

#include <algorithm>
#include <climits>

// The decoder is compiled here, for PNG only and private to this file: sprites are PNG files, and
// the fuzz build instruments it with the rest of the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::gl {

std::optional<SpriteImage> SpriteImage::Decode(std::string_view png, std::string& why) {
  if (png.size() > static_cast<std::size_t>(INT_MAX)) {
    why = "the file is too large";
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
  const int size = static_cast<int>(png.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    why = std::string("not a PNG picture (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  if (w > kMaxSide || h > kMaxSide) {
    why = std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(kMaxSide) +
          " a side";
    return std::nullopt;
  }
  stbi_uc* data = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!data) {
    why = std::string("a broken PNG picture (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  SpriteImage image;
  image.width = w;
  image.height = h;
  // PNG rows run from the top, texture rows from the bottom.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  image.rgba.resize(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  stbi_image_free(data);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      image.rgba[i + c] = static_cast<unsigned char>((image.rgba[i + c] * image.rgba[i + 3] + 127) / 255);
  return image;
}

}  // namespace platform::gl
