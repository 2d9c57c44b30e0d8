#pragma once

#include <string>

#include "platform/core/Range.h"
#include "platform/data/EnumInfo.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture (or a flat colour without a sprite) stretched over its rectangle. A filled image shows
/// only `fillAmount` of itself: from the left, from the bottom, or clockwise from the top.
class Image final : public Graphic {
 public:
  /// Name of the picture for the backend; empty draws the flat colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  ImageType GetImageType() const { return type_; }
  void SetImageType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  /// 0 to 1; only drawn for a filled image.
  float FillAmount() const { return fillAmount_; }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite_);
    v("type", type_);
    v("fillMethod", fillMethod_);
    v("fillAmount", fillAmount_, Range{0, 1});
  }

 private:
  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
};

}  // namespace platform

PLATFORM_ENUM(platform::ImageType, "Simple", "Filled");
PLATFORM_ENUM(platform::FillMethod, "Horizontal", "Vertical", "Radial360");
