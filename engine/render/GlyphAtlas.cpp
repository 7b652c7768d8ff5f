/*
 * Packs rasterised glyphs into one square texture, left to right in rows, and remembers where each
 * one went. Get rounds the wanted size with SizeFor, looks the glyph up in entries_, and on a miss
 * has the font library draw it and uploads it at the pen. penX_, penY_ and rowHeight_ describe the
 * row being filled. Reset empties texture, entries and pen together, since an entry is only right
 * for the texture contents it was made with.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts) : fonts_(fonts) {
  glGenTextures(1, &texture_);
  Reset();
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

void GlyphAtlas::Reset() {
  std::vector<unsigned char> blank(static_cast<size_t>(kSide) * kSide, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSide, kSide, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
  SetLinearClampedSampling();
  // Coverage is the alpha of white, so text takes its colour from the vertices like any picture.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  entries_.clear();
  penX_ = penY_ = rowHeight_ = 0;
}

// Rounds up so that glyphs are shrunk rather than enlarged: 20 gives 24. Above 96 the answer stays
// 128, even for 200.
float GlyphAtlas::SizeFor(float screenPixels) {
  for (float size : {12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f})
    if (screenPixels <= size) return size;
  return 128.0f;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const FontLibrary::Glyph& glyph, float screenPixels) {
  float pixels = SizeFor(screenPixels);
  // The key holds the rounded size, so requests at 17 and 23 pixels share the entry made at 24.
  auto key = std::make_tuple(glyph.face, glyph.index, static_cast<int>(pixels));
  if (auto it = entries_.find(key); it != entries_.end()) return it->second;
  GlyphBitmap bitmap = fonts_.Rasterise(glyph, pixels);
  ++rasterised_;
  Entry entry;
  entry.pixels = pixels;
  if (bitmap.width > 0 && bitmap.height > 0) {
    // The extra pixel leaves a gap between neighbours, so linear sampling at a glyph's edge does
    // not pick up the next glyph.
    if (penX_ + bitmap.width + 1 > kSide) {
      penX_ = 0;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + bitmap.height + 1 > kSide) {
      // Full: start again; the glyphs still in use come back as they are asked for.
      Reset();
      // The second attempt starts at the corner of the blank texture. Reset has cleared entries_,
      // so references returned by earlier Get calls end here.
      return Get(glyph, screenPixels);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are one byte a pixel without padding. At the default alignment of 4, a glyph 13 wide
    // would be read as if its rows were 16 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in bottom first so that v grows upwards like every other picture.
    std::vector<unsigned char> rows(bitmap.coverage.size());
    for (int y = 0; y < bitmap.height; ++y)
      std::copy_n(bitmap.coverage.begin() + y * bitmap.width, bitmap.width,
                  rows.begin() + (bitmap.height - 1 - y) * bitmap.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    const auto side = static_cast<float>(kSide);
    entry.uv = {static_cast<float>(penX_) / side, static_cast<float>(penY_) / side,
                static_cast<float>(bitmap.width) / side, static_cast<float>(bitmap.height) / side};
    entry.left = static_cast<float>(bitmap.left);
    entry.top = static_cast<float>(bitmap.top);
    entry.width = static_cast<float>(bitmap.width);
    entry.height = static_cast<float>(bitmap.height);
    entry.empty = false;
    penX_ += bitmap.width + 1;
    rowHeight_ = std::max(rowHeight_, bitmap.height);
  }
  // Glyphs without pixels are stored too, with empty still true, so a space is rasterised once and
  // not at each request.
  return entries_.emplace(key, entry).first->second;
}

}  // namespace engine
