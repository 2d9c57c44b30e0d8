#include "platform/backend/gl/Screenshot.h"

#include <algorithm>

#include "platform/backend/gl/Gl.h"
#include <stb_image_write.h>

#include "platform/persistence/Files.h"

namespace platform::gl {

std::vector<uint8_t> ReadFramebuffer(int width, int height) {
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  // RGBA: the one format every OpenGL, ES included, reads back.
  std::vector<uint8_t> bottomUp(w * 4 * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL's rows start at the bottom, PNG's at the top.
  std::vector<uint8_t> topDown(w * 3 * h);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x)
      std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((y * w + x) * 4), 3,
                  topDown.begin() + static_cast<std::ptrdiff_t>(((h - 1 - y) * w + x) * 3));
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

}  // namespace platform::gl
