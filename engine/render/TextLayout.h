#pragma once
// Lays a label's text out in its box, in canvas units: lines split at line feeds, each line
// aligned in the box, glyphs from the font library. Labels carry the rich-text tags the game's
// panels use, "<size=50>(28)</size>" and "<color=#ff0000>...</color>"; <b> and <i> are accepted
// and drawn plain. Any other text in angle brackets is shown as it stands.
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct LaidGlyph {
  FontLibrary::Glyph glyph;
  char32_t codepoint = 0;
  float size = 0;      // em size in canvas units
  Vector2 pen;         // on the baseline, canvas units
  float advance = 0;
  Color color;
};

class TextLayout {
 public:
  static std::vector<LaidGlyph> Lay(const FontLibrary& fonts, std::string_view text, float fontSize, TextAnchor alignment,
                                    const Rect& box, const Color& color);
  // UTF-8 to code points; a broken sequence becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);

  struct Run {
    std::u32string text;
    float size;
    Color color;
  };
  static std::vector<Run> ParseRichText(std::string_view text, float fontSize, const Color& color);
};

}  // namespace engine
