#include "platform/backend/gl/TextureLibrary.h"

#include <algorithm>
#include <vector>

#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/render/Sprites.h"

namespace platform::gl {

TextureLibrary::~TextureLibrary() { Clear(); }

void TextureLibrary::Clear() {
  for (auto& [name, id] : textures_)
    if (id) glDeleteTextures(1, &id);
  textures_.clear();
}

void TextureLibrary::SetAssetsDir(std::filesystem::path assetsDir) {
  Clear();
  assetsDir_ = std::move(assetsDir);
}

GLuint TextureLibrary::Get(std::string_view sprite) {
  if (sprite.empty()) return 0;
  if (auto it = textures_.find(std::string(sprite)); it != textures_.end()) return it->second;
  const GLuint id = Load(sprite);
  textures_.emplace(std::string(sprite), id);
  return id;
}

GLuint TextureLibrary::Load(std::string_view sprite) {
  const auto file = SpriteFile(assetsDir_, sprite);
  if (!file) {
    Log::Warning("window: \"" + std::string(sprite) + "\" is not a sprite name (letters, digits, '_', '-' and '/')");
    return 0;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file->c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Warning("window: sprite \"" + std::string(sprite) + "\": cannot read " + file->string() + " (" +
                 stbi_failure_reason() + ")");
    return 0;
  }
  // PNG rows run from the top, texture rows from the bottom.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<unsigned char> rows(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) std::copy_n(data + static_cast<std::size_t>(h - 1 - y) * row, row, rows.begin() + y * row);
  stbi_image_free(data);
  // Blending and filtering work on colours premultiplied by alpha, so edges never pick up the
  // colour of the invisible pixels around a shape.
  for (std::size_t i = 0; i < rows.size(); i += 4)
    for (int c = 0; c < 3; ++c) rows[i + c] = static_cast<unsigned char>((rows[i + c] * rows[i + 3] + 127) / 255);

  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating, for materials that tile their texture; sprites keep a clear margin, so their edges do
  // not pick up the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace platform::gl
