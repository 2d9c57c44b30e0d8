#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <stb_image.h>

#include "platform/core/Math.h"

namespace window_test {

/// A screenshot read back, addressed like the UI model: pixels from the bottom-left, y up.
class Picture {
 public:
  bool Load(const std::filesystem::path& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
    if (!data) return false;
    rgb_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
    stbi_image_free(data);
    return true;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(platform::Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }

  /// Colour 0 to 1 of the pixel under a screen point.
  platform::Vec3 At(platform::Vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width_ - 1);
    const int y = height_ - 1 - std::clamp(static_cast<int>(p.y), 0, height_ - 1);
    const unsigned char* c = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return platform::Vec3(c[0], c[1], c[2]) / 255.0f;
  }
  /// Mean colour of the square of `radius` pixels around a screen point.
  platform::Vec3 Mean(platform::Vec2 p, int radius) const {
    platform::Vec3 sum(0);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx, ++n) sum += At(p + platform::Vec2(dx, dy));
    return sum / static_cast<float>(n);
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> rgb_;
};

/// A sprite's PNG read back, to work out what a drawn sprite must look like. Colours are premultiplied
/// by alpha, as the window filters and blends them; v = 1 is the picture's top.
class SpritePicture {
 public:
  bool Load(const std::filesystem::path& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 4);
    if (!data) return false;
    rgba_.resize(static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < rgba_.size(); ++i) {
      const platform::Vec4 c = platform::Vec4(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]) / 255.0f;
      rgba_[i] = platform::Vec4(platform::Vec3(c) * c.w, c.w);
    }
    stbi_image_free(data);
    return true;
  }
  /// Bilinear, as a texture's linear filter reads it.
  platform::Vec4 At(float u, float v) const {
    const float x = u * width_ - 0.5f, y = (1 - v) * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto texel = [&](int tx, int ty) {
      return rgba_[static_cast<std::size_t>(std::clamp(ty, 0, height_ - 1)) * width_ + std::clamp(tx, 0, width_ - 1)];
    };
    return (texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx) * (1 - fy) +
           (texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx) * fy;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<platform::Vec4> rgba_;
};

}  // namespace window_test
