#include "platform/backend/gl/TextureLibrary.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/gl/SpriteImage.h"
#include "platform/core/Log.h"
#include "platform/persistence/Files.h"
#include "platform/render/Sprites.h"

namespace platform::gl {

namespace {

// The next level of a mipmap chain: each texel the mean of the 2 x 2 below it (the last row or
// column of an odd side counted twice). Made here rather than by glGenerateMipmap, which a software
// rasteriser answers by compiling drawing code for its blits: the slowest part of a first frame.
void Halve(const std::vector<unsigned char>& from, int width, int height, std::vector<unsigned char>& to) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  to.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const unsigned char* a = &from[(static_cast<std::size_t>(y0) * width + x0) * 4];
      const unsigned char* b = &from[(static_cast<std::size_t>(y0) * width + x1) * 4];
      const unsigned char* c = &from[(static_cast<std::size_t>(y1) * width + x0) * 4];
      const unsigned char* d = &from[(static_cast<std::size_t>(y1) * width + x1) * 4];
      unsigned char* out = &to[(static_cast<std::size_t>(y) * w + x) * 4];
      for (int k = 0; k < 4; ++k) out[k] = static_cast<unsigned char>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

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
  std::string why;
  const std::optional<std::string> bytes = Files::ReadAllText(*file, &why);
  const std::optional<SpriteImage> image = bytes ? SpriteImage::Decode(*bytes, why) : std::nullopt;
  if (!image) {
    Log::Warning("window: sprite \"" + std::string(sprite) + "\": cannot read " + file->string() + " (" + why +
                 ")");
    return 0;
  }

  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->rgba.data());
  std::vector<unsigned char> level = image->rgba, next;
  for (int w = image->width, h = image->height, n = 1; w > 1 || h > 1; ++n) {
    Halve(level, w, h, next);
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    level.swap(next);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating, for materials that tile their texture; sprites keep a clear margin, so their edges do
  // not pick up the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

}  // namespace platform::gl
