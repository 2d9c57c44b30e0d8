#pragma once

#include <string>

#include "platform/core/Range.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A string drawn in its rectangle, on a screen canvas or on a world-space label.
class Text final : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  /// Takes a std::string so that data can call it by name.
  void SetText(const std::string& text) { text_ = text; }
  /// Glyph height in the canvas's units (pixels on the screen canvas).
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  /// A line drawn around every glyph, so the text reads over any background; none while its alpha
  /// or width is 0. The canvas groups' alpha applies to it as to the text.
  const Vec4& OutlineColor() const { return outlineColor_; }
  void SetOutlineColor(const Vec4& rgba) { outlineColor_ = rgba; }
  /// In ems (fractions of the font size); the backend draws at most kMaxOutlineWidth.
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float ems) { outlineWidth_ = ems; }
  static constexpr float kMaxOutlineWidth = 0.15f;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text_);
    v("fontSize", fontSize_, Range{0, 1000});
    v("alignment", alignment_);
    v("outlineColor", outlineColor_);
    v("outlineWidth", outlineWidth_, Range{0, 0.15});
  }

 private:
  std::string text_;
  float fontSize_ = 14;
  Alignment alignment_ = Alignment::TopLeft;
  Vec4 outlineColor_{0};
  float outlineWidth_ = 0;
};

}  // namespace platform
