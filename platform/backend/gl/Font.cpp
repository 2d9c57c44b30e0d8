/*
 * Turns UTF-8 text into textured quads, baking each glyph's signed distance bitmap into a shared
 * atlas when it is first asked for. Load has to succeed first, since glyph lookups read the font
 * data it holds. Layout breaks the text into lines_ measured in ems, then walks those lines again
 * to place quads in the rectangle's units. Measuring goes through GetGlyph, so laying out text can
 * change the atlas.
 */
#include "platform/backend/gl/Font.h"

#include <algorithm>
#include <fstream>

namespace platform::gl {

namespace {
constexpr int kPadding = 8;  // atlas pixels of distance field around each glyph, room for an outline
constexpr unsigned char kOnEdge = 128;
// The field falls by 16 a pixel from 128 at the outline, so it reaches 0 just as the 8 pixels of
// padding run out.
constexpr float kDistanceScale = 128.0f / kPadding;
}  // namespace

// Needs i < s.size(). At least one byte is consumed, so loops over broken text still end; a byte
// that fails as a continuation is left for the next call.
uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > s.size()) return 0xFFFD;
  // The lead byte keeps 5, 4 or 3 bits for 1, 2 or 3 followers: C3 A9 gives 3, then 3 << 6 | 0x29
  // = 0xE9.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const unsigned char next = byte(i);
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  return cp;
}

bool Font::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  // Read whole: through a stream iterator a font of a megabyte costs the first frame milliseconds.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  file_.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (size < 0 || !in.read(reinterpret_cast<char*>(file_.data()), size)) {
    error = "cannot read " + file.string();
    return false;
  }
  if (file_.empty()) {
    error = file.string() + " is not a TrueType font";
    return false;
  }
  // info_ keeps pointing into file_, so those bytes must stay in place as long as glyphs are read.
  if (!stbtt_InitFont(&info_, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
    error = file.string() + " is not a TrueType font";
    return false;
  }
  emScale_ = stbtt_ScaleForMappingEmToPixels(&info_, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
  ascent_ = ascent * emScale_;
  descent_ = descent * emScale_;
  lineGap_ = gap * emScale_;
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  loaded_ = true;
  return true;
}

Glyph Font::Bake(uint32_t codepoint) {
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_, static_cast<int>(codepoint), &advance, &bearing);
  g.advance = advance * emScale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetCodepointSDF(&info_, emScale_ * kBakeSize, static_cast<int>(codepoint), kPadding, kOnEdge,
                                             kDistanceScale, &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // nothing to draw (a space)
  // Glyphs fill shelves from left to right: at shelfX_ 1000 a bitmap 40 wide would end at 1040,
  // past 1024, so a new shelf starts below the tallest glyph of this one.
  if (shelfX_ + w > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kAtlasSize) {  // full: the glyph keeps its advance but draws nothing
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
  for (int row = 0; row < h; ++row)
    std::copy_n(sdf + row * w, w, atlas_.begin() + static_cast<std::ptrdiff_t>((shelfY_ + row) * kAtlasSize + shelfX_));
  stbtt_FreeSDF(sdf, nullptr);
  const float px = 1.0f / kBakeSize, texel = 1.0f / kAtlasSize;
  // The bitmap hangs down from (xoff, yoff) below the origin; on the line y grows upwards.
  g.min = {xoff * px, -(yoff + h) * px};
  g.max = {(xoff + w) * px, -yoff * px};
  // Atlas rows run downwards, so the quad's bottom takes the larger v.
  g.uvMin = {shelfX_ * texel, (shelfY_ + h) * texel};
  g.uvMax = {(shelfX_ + w) * texel, shelfY_ * texel};
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  atlasChanged_ = true;
  return g;
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  if (codepoint != '?' && stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) == 0) {
    // '?' skips this branch, so the recursion goes one level deep even in a font without it. The
    // copy shares the atlas place of '?'.
    const Glyph fallback = GetGlyph('?');
    return glyphs_.emplace(codepoint, fallback).first->second;
  }
  return glyphs_.emplace(codepoint, Bake(codepoint)).first->second;
}

// 16 per pixel times 48 pixels is 768 byte steps an em, about 3.01 once 255 counts as 1.
float Font::DistancePerEm() { return kBakeSize * kDistanceScale / 255.0f; }

float Font::Kerning(uint32_t left, uint32_t right) const {
  return stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right)) * emScale_;
}

void Font::BreakLines(std::string_view text, float maxWidth) {
  lines_.clear();
  // With <=, text that ends in a newline still gets its last, empty line.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    // Greedy word wrap inside one paragraph; a word wider than the line keeps a line of its own.
    std::size_t begin = start, lastSpace = std::string_view::npos;
    float width = 0, widthBeforeSpace = 0;
    uint32_t previous = 0;
    for (std::size_t i = begin; i < newline;) {
      const std::size_t at = i;
      const uint32_t cp = NextCodepoint(text, i);
      if (cp == ' ') {
        lastSpace = at;
        widthBeforeSpace = width;
      }
      const float step = (previous ? Kerning(previous, cp) : 0) + GetGlyph(cp).advance;
      // With advances of 1 em, no kerning and a limit of 5, "aaa bbb" overflows at the second b:
      // "aaa" is stored with width 3 and measuring restarts at the first b. A space that opens the
      // line is no break, as it would leave an empty line.
      if (maxWidth > 0 && width + step > maxWidth && lastSpace != std::string_view::npos && lastSpace > begin) {
        lines_.push_back({begin, lastSpace, widthBeforeSpace});
        begin = i = lastSpace + 1;
        lastSpace = std::string_view::npos;
        width = 0;
        previous = 0;
        continue;
      }
      width += step;
      previous = cp;
    }
    lines_.push_back({begin, newline, width});
    start = newline + 1;
  }
}

void Font::Layout(std::string_view text, float fontSize, Alignment alignment, const UiRect& rect,
                  std::vector<GlyphQuad>& out) {
  if (!loaded_ || text.empty() || fontSize <= 0) return;
  BreakLines(text, rect.size.x > 0 ? rect.size.x / fontSize : 0);
  const Vec2 f = AlignmentFactors(alignment);
  const float lineHeight = LineHeight() * fontSize;
  const float block = static_cast<float>(lines_.size()) * lineHeight - lineGap_ * fontSize;
  // f.y shares out the spare height: a block of 40 in a height of 100 with factor 0.5 starts 30
  // below the top edge.
  const float top = rect.Max().y - (rect.size.y - block) * f.y;
  for (std::size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    Vec2 pen{rect.min.x + (rect.size.x - line.width * fontSize) * f.x, top - ascent_ * fontSize - l * lineHeight};
    // Kerning starts afresh on each line as in BreakLines, so the pen travels the width measured
    // there.
    uint32_t previous = 0;
    for (std::size_t i = line.begin; i < line.end;) {
      const uint32_t cp = NextCodepoint(text, i);
      if (previous) pen.x += Kerning(previous, cp) * fontSize;
      const Glyph& g = GetGlyph(cp);
      if (g.max.x > g.min.x) out.push_back({pen + g.min * fontSize, pen + g.max * fontSize, g.uvMin, g.uvMax});
      pen.x += g.advance * fontSize;
      previous = cp;
    }
  }
}

}  // namespace platform::gl
