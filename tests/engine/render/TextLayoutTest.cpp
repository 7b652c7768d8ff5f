// Laying labels out: the rich-text tags the panels use, alignment in the box, and the faces that
// the characters of each script come from.
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::TextLayout;

// Loads the fonts once for all the tests that ask, since both statics are initialised on the first
// call. The library has to be declared first because the loading lambda uses it. The load's result
// is not passed on; the face count in the script test shows whether fonts were found.
const engine::FontLibrary& Fonts() {
  static engine::FontLibrary fonts;
  static bool loaded = [] {
    std::string error;
    return fonts.LoadDefaults(&error);
  }();
  (void)loaded;
  return fonts;
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenSequences) {
  // A stray byte becomes one replacement character and decoding goes on with the next byte; a
  // three-byte sequence cut after two gives one for each byte. The literal is split after \xff
  // because the hex escape would otherwise take the b as another digit.
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"Start", U"Start"},
      {"게임시작", U"게임시작"},
      {"开始游戏", U"开始游戏"},
      {"a\xff" "b", U"a\uFFFDb"},
      {"\xea\xb2", U"\uFFFD\uFFFD"},  // cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(TextLayout::Decode(c.in), c.out) << c.in;
}

TEST(TextLayout, SizeAndColourTagsMakeRunsAndOtherBracketsStay) {
  Color white = Color::white();
  // The tag's size replaces the base size of 40 until the closing tag.
  auto runs = TextLayout::ParseRichText("3<size=50>(28)</size>", 40, white);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, U"3");
  EXPECT_EQ(runs[0].size, 40);
  EXPECT_EQ(runs[1].text, U"(28)");
  EXPECT_EQ(runs[1].size, 50);

  auto coloured = TextLayout::ParseRichText("<b>a</b><color=#ff000080>b</color>c", 10, {1, 1, 1, 0.5f});
  ASSERT_EQ(coloured.size(), 3u);
  // The alpha in the tag multiplies the base alpha: 0x80 is 128 / 255, times 0.5 gives about 0.25.
  // After the closing tag the base colour returns.
  EXPECT_EQ(coloured[1].color, (Color{1, 0, 0, 0.5f * 128.0f / 255.0f}));
  EXPECT_EQ(coloured[2].color, (Color{1, 1, 1, 0.5f}));

  // A bracket that opens no known tag and a size that is no number both stay as plain text, in a
  // single run.
  auto literal = TextLayout::ParseRichText("<3 <size=x>", 10, white);
  ASSERT_EQ(literal.size(), 1u);
  EXPECT_EQ(literal[0].text, U"<3 <size=x>");
}

TEST(TextLayout, CharactersComeFromTheFaceOfTheirScript) {
  const auto& fonts = Fonts();
  ASSERT_GE(fonts.faceCount(), 2u) << "install fonts-nanum and fonts-wqy-microhei";
  auto face = [&](char32_t c) { return fonts.facePath(fonts.Find(c).face); };
  EXPECT_NE(face(U'S').find("Nanum"), std::string::npos);
  EXPECT_NE(face(U'게').find("Nanum"), std::string::npos);
  EXPECT_NE(face(U'游').find("wqy"), std::string::npos);
  EXPECT_EQ(fonts.Find(U'\U0010FFFD').face, -1) << "a private-use character no face has";
}

TEST(TextLayout, LinesAlignInTheBox) {
  const auto& fonts = Fonts();
  engine::Rect box{-50, -50, 100, 100};
  auto first = [&](TextAnchor a) { return TextLayout::Lay(fonts, "ab\nc", 14, a, box, Color::white()); };
  auto upperLeft = first(TextAnchor::UpperLeft);
  // Three glyphs for a, b and c: the line break lays none.
  ASSERT_EQ(upperLeft.size(), 3u);
  EXPECT_FLOAT_EQ(upperLeft[0].pen.x, -50);
  // The box's top edge is y = 50 and y grows upward, so the first baseline lies below the edge by
  // less than the text size.
  EXPECT_LT(upperLeft[0].pen.y, 50);
  EXPECT_GT(upperLeft[0].pen.y, 50 - 14);
  EXPECT_LT(upperLeft[2].pen.y, upperLeft[0].pen.y) << "the second line is lower";
  EXPECT_FLOAT_EQ(upperLeft[2].pen.x, -50);

  auto centred = first(TextAnchor::MiddleCenter);
  // The width counts up to the end of the last advance. The box is centred on 0, so the line
  // starts at minus half of it.
  float lineWidth = centred[1].pen.x + centred[1].advance - centred[0].pen.x;
  EXPECT_NEAR(centred[0].pen.x, -lineWidth / 2, 1e-3);
  auto lowerRight = first(TextAnchor::LowerRight);
  EXPECT_NEAR(lowerRight[2].pen.x + lowerRight[2].advance, 50, 1e-3);
  EXPECT_GT(lowerRight[2].pen.y, -50);
  EXPECT_LT(lowerRight[2].pen.y, -50 + 14);
}

}  // namespace
