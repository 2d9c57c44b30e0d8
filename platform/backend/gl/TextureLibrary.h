#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/backend/gl/Gl.h"

namespace platform::gl {

/// Sprites as OpenGL textures, each read from its PNG file (SpriteFile) on first use and kept for
/// the window's life. Pictures are stored with their bottom row first, so texture coordinate v = 1
/// is the picture's top. A sprite that cannot be read is warned about once and draws as no texture.
class TextureLibrary {
 public:
  TextureLibrary() = default;
  ~TextureLibrary();
  TextureLibrary(const TextureLibrary&) = delete;
  TextureLibrary& operator=(const TextureLibrary&) = delete;

  /// The assets folder that sprite names are relative to; forgets every texture loaded so far.
  void SetAssetsDir(std::filesystem::path assetsDir);
  /// The sprite's texture, 0 for none (no name, a bad name, or a file that cannot be read).
  GLuint Get(std::string_view sprite);

 private:
  GLuint Load(std::string_view sprite);
  void Clear();

  std::filesystem::path assetsDir_;
  std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace platform::gl
