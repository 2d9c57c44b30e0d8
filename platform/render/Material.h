#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Asset.h"

namespace platform {

/// A named four-component property of a material, as the shader sees it.
struct MaterialVector {
  std::string name;
  Vec4 value{0};

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("value", value);
  }
};

/// How a surface is drawn: shader name, colour, transparency and named vector properties. As a data
/// asset it is shared by every renderer that names it; a renderer's own instance is a copy.
class Material final : public Asset {
 public:
  /// The shader the backend picks; empty means the plain lit one.
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  /// RGBA, each 0 to 1.
  const Vec4& Color() const { return color_; }
  void SetColor(const Vec4& rgba) { color_ = rgba; }
  /// Drawn blended, after the opaque surfaces.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  /// A sprite (see Sprites.h) laid over the mesh by its texture coordinates and tinted by the
  /// colour; empty for none. A transparent material blends by the picture's alpha too.
  const std::string& Texture() const { return texture_; }
  void SetTexture(std::string sprite) { texture_ = std::move(sprite); }
  /// How many times the texture repeats across the mesh's texture coordinates, in u and v.
  const Vec2& Tiling() const { return tiling_; }
  void SetTiling(const Vec2& tiling) { tiling_ = tiling; }

  bool HasVector(std::string_view name) const { return Find(name) != nullptr; }
  /// The property's value, or zero when the material has no such property. Names are exact.
  Vec4 GetVector(std::string_view name) const;
  /// Sets the property, adding it when it is new. Setting an existing one never allocates.
  void SetVector(std::string_view name, const Vec4& value);
  const std::vector<MaterialVector>& Vectors() const { return vectors_; }

  /// Takes over every field of `other` (not its name or asset path).
  void CopyFrom(const Material& other);
  /// Becomes a renderer's own copy of `shared`, or of a default material for none, under a new
  /// identity: what a new instance would be, in storage that may have served one before.
  void BecomeInstanceOf(const Material* shared);

  template <class V>
  void Fields(V& v) {
    v("shader", shader_);
    v("color", color_);
    v("transparent", transparent_);
    v("vectors", vectors_);
    v("texture", texture_);
    v("tiling", tiling_);
  }

 private:
  const MaterialVector* Find(std::string_view name) const;

  std::string shader_;
  Vec4 color_{1};
  bool transparent_ = false;
  std::vector<MaterialVector> vectors_;
  std::string texture_;
  Vec2 tiling_{1};
};

}  // namespace platform
