/*
 * Copies the current framebuffer into memory as packed 8-bit RGB with the top row first, and turns
 * such a buffer into a PNG on disk. The two steps are separate because the pixels must be read
 * before the buffers are swapped, while encoding and writing can wait until the frame is on
 * screen.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "platform/persistence/Files.h"

namespace platform::sdl {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // OpenGL pads rows to 4 bytes by default: at width 5 a 15-byte row would take 16, and the read
  // would overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL's rows start at the bottom, PNG's at the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  // With height 3, row 0 lands in row 2 and row 1 stays in place.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                topDown.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return topDown;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  // Encoded in memory, then written as every file the game writes is (Files::WriteAllText).
  std::string png;
  auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<const char*>(data), size); };
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
    error = "cannot encode the picture for " + file.string();
    return false;
  }
  std::string why;
  if (!Files::WriteAllText(file, png, &why)) {
    error = "cannot write " + file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace platform::sdl
