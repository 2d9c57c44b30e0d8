#include "platform/backend/gl/TextureLibrary.h"

#include <optional>
#include <string>

#include "platform/backend/gl/SpriteImage.h"
#include "platform/core/Log.h"
#include "platform/persistence/Files.h"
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
