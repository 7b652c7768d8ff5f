#pragma once
// Glyphs rasterised on demand into one texture, at a few fixed pixel sizes so that a label is
// drawn sharp at about the size it has on the screen.
#include <map>
#include <tuple>

#include "engine/core/Assets.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Gl.h"

namespace engine {

class GlyphAtlas {
 public:
  struct Entry {
    Rect uv;            // 0..1 in the texture, bottom-left origin
    float left = 0, top = 0, width = 0, height = 0;  // in pixels at `pixels`
    float pixels = 0;   // the em size it was rasterised at
    bool empty = true;  // a space: nothing to draw
  };

  explicit GlyphAtlas(const FontLibrary& fonts);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The size a glyph wanted at `screenPixels` em is rasterised at.
  static float SizeFor(float screenPixels);
  const Entry& Get(const FontLibrary::Glyph& glyph, float screenPixels);
  GLuint texture() const { return texture_; }
  // Rasterisations since the atlas was made (for tests that check reuse).
  int rasterised() const { return rasterised_; }

 private:
  static constexpr int kSide = 2048;
  void Reset();
  const FontLibrary& fonts_;
  GLuint texture_ = 0;
  std::map<std::tuple<int, int, int>, Entry> entries_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  int rasterised_ = 0;
};

}  // namespace engine
