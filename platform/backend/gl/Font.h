#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

#include "platform/core/Math.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/RectTransform.h"

namespace platform::gl {

/// The font texts are drawn with, where Debian's fonts-dejavu-core installs it (the browser build
/// packs the same file).
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One glyph's place in the atlas and on the line, in ems (1 = the font size), y up from the baseline.
struct Glyph {
  Vec2 min{0}, max{0};      // the quad around the baseline origin; empty for spaces
  Vec2 uvMin{0}, uvMax{0};  // atlas texture coordinates
  float advance = 0;
};

/// A quad of laid-out text in the units of the rectangle it was laid out in.
struct GlyphQuad {
  Vec2 min, max;
  Vec2 uvMin, uvMax;
};

/// A TrueType font whose glyphs are baked on first use into one atlas of signed distances, so that
/// text stays sharp at any size: 0.5 is the outline, more is inside.
class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  /// Atlas pixels per em.
  static constexpr int kBakeSize = 48;

  /// False (with the reason in `error`) when the file cannot be read or is not a font.
  bool Load(const std::filesystem::path& file, std::string& error);
  bool Loaded() const { return loaded_; }

  /// The glyph for a code point; one the font lacks, or that no longer fits, shows as '?'.
  const Glyph& GetGlyph(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right) const;
  /// Ems above and below (negative) the baseline, and the gap between lines.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }
  float LineHeight() const { return ascent_ - descent_ + lineGap_; }
  /// How much the atlas's value falls per em away from a glyph's outline (values 0 to 1).
  static float DistancePerEm();

  /// One byte per pixel, kAtlasSize squared.
  const std::vector<uint8_t>& Atlas() const { return atlas_; }
  /// True once after glyphs were added, so the texture can be uploaded again.
  bool TakeAtlasChanged() {
    const bool changed = atlasChanged_;
    atlasChanged_ = false;
    return changed;
  }

  /// Appends the quads of `text` laid out in `rect` (any units) at `fontSize` of those units per em:
  /// lines break at '\n' and, when the rectangle has a width, between words that would overflow it;
  /// the block of lines sits in the rectangle as `alignment` says and may spill out of it.
  void Layout(std::string_view text, float fontSize, Alignment alignment, const UiRect& rect, std::vector<GlyphQuad>& out);

 private:
  struct Line {
    std::size_t begin, end;  // bytes of the text
    float width;             // ems
  };
  Glyph Bake(uint32_t codepoint);
  void BreakLines(std::string_view text, float maxWidthEms);

  bool loaded_ = false;
  std::vector<unsigned char> file_;
  stbtt_fontinfo info_{};
  float emScale_ = 1;  // font units to ems
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
  std::vector<uint8_t> atlas_;
  bool atlasChanged_ = false;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<Line> lines_;
};

/// Decodes one UTF-8 code point at `i` and moves past it; a broken sequence reads as U+FFFD.
uint32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace platform::gl
