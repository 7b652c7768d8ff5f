/*
 * Turns a UTF-8 label with inline tags into glyphs placed in a box. Lay() has the text decoded and
 * split into runs of one size and colour, sets the runs side by side into lines that start at x =
 * 0, then moves each line to its place by the alignment. Lines break only at newline characters,
 * so a long line runs past the box. Malformed bytes become replacement characters, and an
 * unrecognised tag stays visible as text.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::optional<Color> ParseColour(std::u32string_view value) {
  static const std::pair<std::u32string_view, Color> names[] = {
      {U"white", Color::white()}, {U"black", Color::black()}, {U"red", Color::red()},
      {U"green", Color::green()}, {U"blue", Color::blue()},   {U"yellow", Color::yellow()}};
  for (const auto& [name, colour] : names)
    if (value == name) return colour;
  // Six or eight hex digits after the hash. Names are compared exactly, so "Red" is not a colour.
  if (value.empty() || value[0] != U'#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
  std::string hex;
  for (char32_t c : value.substr(1)) {
    // Rejected before the narrowing cast, which would turn U+0141 into a plain 'A'.
    if (c > 0x7f) return std::nullopt;
    hex.push_back(static_cast<char>(c));
  }
  // Alpha stays 1 when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 < hex.size(); ++i) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v, 16);
    // Parsing can stop early without an error: "1g" reads one digit, and the end check refuses it.
    if (ec != std::errc() || end != hex.data() + i * 2 + 2) return std::nullopt;
    channels[i] = static_cast<float>(v) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> ParseSize(std::u32string_view value) {
  std::string digits;
  for (char32_t c : value) {
    if (c < U'0' || c > U'9') return std::nullopt;
    digits.push_back(static_cast<char>(c));
  }
  if (digits.empty()) return std::nullopt;
  return static_cast<float>(std::stoi(digits));
}

// Open tags as two stacks: the back is in force now, and the front is the label's own value, which
// is not popped.
struct Style {
  std::vector<float> sizes;
  std::vector<Color> colours;
};

// Applies one tag to the style; false when the text is no tag the labels use.
bool ApplyTag(std::u32string_view tag, Style& style) {
  // Bold and italic are taken out of the text but change nothing in the style.
  if (tag == U"b" || tag == U"/b" || tag == U"i" || tag == U"/i") return true;
  if (tag == U"/size") {
    // A closing tag with nothing open is still swallowed, not printed.
    if (style.sizes.size() > 1) style.sizes.pop_back();
    return true;
  }
  if (tag == U"/color") {
    if (style.colours.size() > 1) style.colours.pop_back();
    return true;
  }
  if (tag.starts_with(U"size=")) {
    auto size = ParseSize(tag.substr(5));
    if (size) style.sizes.push_back(*size);
    return size.has_value();
  }
  if (tag.starts_with(U"color=")) {
    // The alpha is multiplied by the label's, not by the enclosing tag's, so nested colours do not
    // fade twice: 0.5 in a label at 0.5 gives 0.25.
    auto colour = ParseColour(tag.substr(6));
    // A coloured word still fades with its label.
    if (colour) style.colours.push_back({colour->r, colour->g, colour->b, colour->a * style.colours.front().a});
    return colour.has_value();
  }
  return false;
}

// Until Lay() moves them, pens are measured from the line's own left end, with y at 0.
struct Line {
  std::vector<LaidGlyph> glyphs;
  float width = 0;
  float size = 0;  // the largest em size on the line
};

std::vector<Line> BreakIntoLines(const FontLibrary& fonts, const std::vector<TextLayout::Run>& runs, float fontSize) {
  std::vector<Line> lines(1);
  FontLibrary::Glyph previous;
  for (const TextLayout::Run& run : runs)
    for (char32_t c : run.text) {
      if (c == U'\n') {
        lines.emplace_back();
        // Forgets the last glyph so that no kerning reaches across the break. It is kept between
        // runs, so letters on both sides of a tag still kern.
        previous = {};
        continue;
      }
      Line& line = lines.back();
      LaidGlyph g;
      g.glyph = fonts.Find(c);
      g.codepoint = c;
      g.size = run.size;
      g.color = run.color;
      float kern = previous.face >= 0 ? fonts.Kerning(previous, g.glyph, run.size) : 0;
      // Kerning moves the pen and counts in the width, so the width is where the next glyph
      // starts: 20 with kern -1 and advance 10 puts the pen at 19 and the width at 29.
      g.pen = {line.width + kern, 0};
      g.advance = fonts.Advance(g.glyph, run.size);
      line.width += kern + g.advance;
      line.size = std::max(line.size, run.size);
      line.glyphs.push_back(g);
      previous = g.glyph;
    }
  // A blank line has no glyph to give it a size; the label's size keeps it from collapsing to no
  // height.
  for (Line& line : lines)
    if (line.size == 0) line.size = fontSize;
  return lines;
}

float HorizontalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

// The share of the spare height that goes above the text: none for upper anchors, all for lower
// ones.
float VerticalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= utf8.size();
    if (extra < 0 || truncated) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload, fewer bits for longer sequences. E2 82 AC starts as 2, then
    // becomes 0x82 and finally 0x20AC.
    char32_t c = extra == 0 ? b : b & (0x3f >> extra);
    bool broken = false;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((next & 0xc0) != 0x80) {
        broken = true;
        break;
      }
      c = (c << 6) | (next & 0x3f);
    }
    if (broken) {
      out.push_back(kReplacement);
      // Skips one byte only, so a good character after a broken lead survives: C3 41 gives the
      // replacement, then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::vector<TextLayout::Run> TextLayout::ParseRichText(std::string_view text, float fontSize, const Color& color) {
  std::u32string chars = Decode(text);
  Style style{{fontSize}, {color}};
  std::vector<Run> runs;
  auto append = [&](std::u32string_view piece) {
    if (piece.empty()) return;
    // Text joins the previous run when size and colour match, so a tag that changes nothing does
    // not split it.
    if (!runs.empty() && runs.back().size == style.sizes.back() && runs.back().color == style.colours.back())
      runs.back().text += piece;
    else
      runs.push_back({std::u32string(piece), style.sizes.back(), style.colours.back()});
  };
  size_t i = 0;
  while (i < chars.size()) {
    // A '<' with no '>' after it, or around something that is no tag, is kept as a letter, and
    // reading resumes just behind it.
    size_t close = chars[i] == U'<' ? chars.find(U'>', i) : std::u32string::npos;
    if (close != std::u32string::npos && ApplyTag(std::u32string_view(chars).substr(i + 1, close - i - 1), style)) {
      i = close + 1;
      continue;
    }
    append(std::u32string_view(chars).substr(i, 1));
    ++i;
  }
  return runs;
}

std::vector<LaidGlyph> TextLayout::Lay(const FontLibrary& fonts, std::string_view text, float fontSize,
                                       TextAnchor alignment, const Rect& box, const Color& color) {
  std::vector<Line> lines = BreakIntoLines(fonts, ParseRichText(text, fontSize, color), fontSize);
  float total = 0;
  for (const Line& line : lines) total += fonts.LineHeight(line.size);
  // y grows upwards, so the first line hangs from the top. A box 100 high at y = 0 with 40 of text
  // centred starts at 100 - 30 = 70. Text taller than the box makes the spare height negative and,
  // when centred, spills evenly at both ends.
  float top = box.y + box.height - (box.height - total) * VerticalShare(alignment);
  std::vector<LaidGlyph> out;
  for (const Line& line : lines) {
    float baseline = top - fonts.Ascent(line.size);
    // Each line is aligned by its own width, so centred lines of different lengths share a middle.
    float left = box.x + (box.width - line.width) * HorizontalShare(alignment);
    for (LaidGlyph g : line.glyphs) {
      g.pen = {left + g.pen.x, baseline};
      out.push_back(g);
    }
    top -= fonts.LineHeight(line.size);
  }
  return out;
}

}  // namespace engine
