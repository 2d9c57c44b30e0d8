#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/scene/Component.h"

namespace platform {

/// The sun of a scene: a directional light that shines along its object's forward axis, casting
/// shadows, with the ambient light that fills what it does not reach: `ambientColor` from the sky
/// (on surfaces facing up), `groundColor` bounced from the ground (on surfaces facing down), blended
/// by how a surface faces. The renderer uses the first enabled light; a scene without one is lit as
/// by a light with these defaults turned (50, -30, 0).
class Light final : public Component {
 public:
  static constexpr Vec4 kDefaultColor{0.72f, 0.7f, 0.66f, 1};
  static constexpr Vec4 kDefaultAmbient{0.42f, 0.44f, 0.48f, 1};

  /// RGB of the direct light, each 0 to 1 (alpha is not used).
  const Vec4& Color() const { return color_; }
  void SetColor(const Vec4& rgba) { color_ = rgba; }
  /// Multiplies the colour.
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  const Vec4& AmbientColor() const { return ambient_; }
  void SetAmbientColor(const Vec4& rgba) { ambient_ = rgba; }
  const Vec4& GroundColor() const { return ground_; }
  void SetGroundColor(const Vec4& rgba) { ground_ = rgba; }
  bool Shadows() const { return shadows_; }
  void SetShadows(bool shadows) { shadows_ = shadows; }
  /// Shadow edges blended across a texel of the shadow map (four comparisons filtered together)
  /// rather than cut at the nearest one.
  bool SoftShadows() const { return softShadows_; }
  void SetSoftShadows(bool soft) { softShadows_ = soft; }

  /// The direct light's colour times its intensity.
  Vec3 Radiance() const { return Vec3(color_) * intensity_; }
  /// Unit vector from a lit point towards the light (against the direction it shines).
  Vec3 TowardsLight() const;

  template <class V>
  void Fields(V& v) {
    v("color", color_);
    v("intensity", intensity_, Range{0, 100});
    v("ambientColor", ambient_);
    v("groundColor", ground_);
    v("shadows", shadows_);
    v("softShadows", softShadows_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec4 color_ = kDefaultColor;
  float intensity_ = 1;
  Vec4 ambient_ = kDefaultAmbient;
  Vec4 ground_ = kDefaultAmbient;
  bool shadows_ = true;
  bool softShadows_ = true;
};

}  // namespace platform
