/*
 * Saves a picture of the current framebuffer in two separate steps: the read needs the current
 * OpenGL context, the PNG write does not, so a caller may present the frame in between.
 */
#include "platform/backend/sdl/Screenshot.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace platform::sdl {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  const auto row = static_cast<std::size_t>(width) * 3;
  std::vector<uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // The default alignment of 4 would pad rows: at width 5 a row holds 15 bytes but would take 16,
  // which shifts the later rows and overruns the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL's rows start at the bottom, PNG's at the top.
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                topDown.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  return topDown;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  // A folder that could not be made shows up here as a failed write.
  if (!stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace platform::sdl
