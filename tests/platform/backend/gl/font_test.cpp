/*
 * Loads the default font and checks the quads its layout gives for short texts: where they sit in
 * a rectangle, where lines break, and which glyph each character gets. The fixture loads the font
 * before each test, skipping where the file is absent. Tests call Layout for the quads, then Lines
 * to group them into one ink box per text line. Positions have y pointing up, so the first line
 * has the greatest y.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/gl/Font.h"

using namespace platform;
using platform::gl::Font;
using platform::gl::GlyphQuad;

namespace {

struct Box {
  // An empty box starts inside out, so the first Add replaces both corners whatever the quad's
  // position.
  Vec2 min{1e9f}, max{-1e9f};
  void Add(const GlyphQuad& q) {
    min = glm::min(min, q.min);
    max = glm::max(max, q.max);
  }
  Vec2 Centre() const { return (min + max) * 0.5f; }
};

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(gl::kDefaultFont)) GTEST_SKIP() << gl::kDefaultFont << " is missing (fonts-dejavu-core)";
    std::string error;
    ASSERT_TRUE(font.Load(gl::kDefaultFont, error)) << error;
  }
  std::vector<GlyphQuad> Layout(std::string_view text, Alignment alignment, UiRect rect = kRect) {
    std::vector<GlyphQuad> quads;
    font.Layout(text, kSize, alignment, rect, quads);
    return quads;
  }
  /// The ink of each line, told apart by their baselines.
  std::vector<Box> Lines(const std::vector<GlyphQuad>& quads) {
    std::vector<Box> lines;
    float lastTop = 1e9f;
    for (const GlyphQuad& q : quads) {
      // Expects quads line by line from the top. lastTop is the top of the line's first quad, and
      // only a drop of more than half a line height starts a new box, so a low letter after a tall
      // one stays in its line.
      if (lines.empty() || q.max.y < lastTop - font.LineHeight() * kSize * 0.5f) lines.emplace_back(), lastTop = q.max.y;
      lines.back().Add(q);
    }
    return lines;
  }

  static constexpr float kSize = 32;
  static constexpr UiRect kRect{{-200, -100}, {400, 200}};
  Font font;
};

TEST_F(FontTest, LinesSitInTheRectangleAsTheAlignmentSays) {
  // Quads carry a margin of distance field around the ink, and glyphs have side bearings.
  const float slack = 0.15f * kSize;
  // The cast relies on the nine alignments having the values 0 to 8.
  for (int a = 0; a < 9; ++a) {
    const auto alignment = static_cast<Alignment>(a);
    const Vec2 f = AlignmentFactors(alignment);
    const auto lines = Lines(Layout("Hello\nWide world", alignment));
    ASSERT_EQ(lines.size(), 2u) << a;
    for (const Box& line : lines) {
      EXPECT_GE(line.min.x, kRect.min.x - slack) << a;
      EXPECT_LE(line.max.x, kRect.Max().x + slack) << a;
      if (f.x == 0) {
        EXPECT_LT(line.min.x, kRect.min.x + slack) << a;
      }
      if (f.x == 0.5f) {
        EXPECT_NEAR(line.Centre().x, kRect.Center().x, slack) << a;
      }
      if (f.x == 1) {
        EXPECT_GT(line.max.x, kRect.Max().x - slack) << a;
      }
    }
    // Neither text has a letter below the baseline, so the ink bottoms differ by the line spacing
    // alone.
    EXPECT_NEAR(lines[0].min.y - lines[1].min.y, font.LineHeight() * kSize, 2) << "one line height apart";
    const float top = lines[0].max.y, bottom = lines[1].min.y;
    if (f.y == 0) {
      EXPECT_NEAR(top, kRect.Max().y, 0.35f * kSize) << a;
    }
    if (f.y == 0.5f) {
      EXPECT_NEAR((top + bottom) / 2, kRect.Center().y, 0.2f * kSize) << a;
    }
    if (f.y == 1) {
      EXPECT_NEAR(bottom, kRect.min.y, 0.35f * kSize) << a;
    }
  }
}

TEST_F(FontTest, WordsWrapAtTheRectangleWidthAndAWordTooLongKeepsItsOwnLine) {
  const UiRect narrow{{0, 0}, {4 * kSize, 400}};
  const auto lines = Lines(Layout("one two three four Unbreakablewordhere five", Alignment::TopLeft, narrow));
  ASSERT_GE(lines.size(), 4u);
  int tooWide = 0;
  // Each comparison adds 0 or 1. The limit is 4 * 32 + 0.15 * 32 = 132.8.
  for (const Box& line : lines) tooWide += line.max.x > narrow.Max().x + 0.15f * kSize;
  EXPECT_EQ(tooWide, 1) << "only the long word overflows";
  EXPECT_EQ(Lines(Layout("one two three four", Alignment::TopLeft, {{0, 0}, {0, 0}})).size(), 1u) << "no width, no wrapping";
}

TEST_F(FontTest, Utf8TextGivesOneGlyphPerCharacter) {
  EXPECT_EQ(Layout("h\u00e9llo \u20ac", Alignment::TopLeft).size(), 6u);  // the space has no ink
  // Broken bytes read as the replacement character; a character the font lacks shows as '?'.
  const auto broken = Layout("a\xC3", Alignment::TopLeft), replacement = Layout("a\uFFFD", Alignment::TopLeft);
  ASSERT_EQ(broken.size(), 2u);
  // The same corner in the font texture means the same glyph was chosen, wherever the quads lie.
  EXPECT_EQ(broken[1].uvMin, replacement[1].uvMin);
  const auto missing = Layout("a\u4E2D", Alignment::TopLeft), question = Layout("a?", Alignment::TopLeft);
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[1].uvMin, question[1].uvMin);
  EXPECT_TRUE(Layout("", Alignment::TopLeft).empty());
}

}  // namespace
