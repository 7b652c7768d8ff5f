/*
 * Finds font files, keeps them in memory and answers glyph lookups, measurements and bitmaps
 * through stb_truetype. Load has to run first; the order in which it adds faces is the order Find
 * searches, and the first face also sets the ascent and line height for all text. A glyph is a
 * face number plus an index within that face, and a negative face means that no font has the
 * character. Measuring and rasterising share one scale, so advances and bitmaps agree at a given
 * em size.
 */
#include "engine/render/FontLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

// The info keeps a pointer into data, so the bytes must stay in place and unchanged for as long as
// the face is used.
struct FontLibrary::Face {
  std::string path;
  bool chinese = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

// Returns the first match in folder order, searching subfolders, or an empty string. Errors go to
// ec instead of being thrown, so a missing folder is passed over and a failed walk just moves on
// to the next.
std::string FindFile(const std::string& file, const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == file) return it->path().string();
  }
  return {};
}

// A file that cannot be opened yields no bytes, which Load treats like a missing one.
std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The order matters: the first face supplies the line metrics, and earlier faces win for
// characters that several have. Neither Chinese file is required by itself, because Load asks for
// one of the two.
std::vector<FontLibrary::Want> FontLibrary::DefaultFaces() {
  return {{"NanumGothic.ttf", "Latin and Hangul", "fonts-nanum", true},
          {"wqy-microhei.ttc", "Chinese", "fonts-wqy-microhei", false},
          {"wqy-zenhei.ttc", "Chinese", "fonts-wqy-zenhei", false},
          {"DejaVuSans.ttf", "other symbols", "fonts-dejavu-core", false}};
}

std::vector<std::string> FontLibrary::DefaultFolders() {
  return {"/usr/share/fonts", "/usr/local/share/fonts"};
}

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

// Usable faces are kept even when the result is false, and a second call adds to them. A missing
// font that is not required passes without a word.
bool FontLibrary::Load(const std::vector<Want>& wants, const std::vector<std::string>& folders, std::string* error) {
  std::string missing;
  bool haveChinese = false, wantChinese = false;
  for (const Want& want : wants) {
    bool chinese = want.script == "Chinese";
    wantChinese = wantChinese || chinese;
    if (chinese && haveChinese) continue;  // either WenQuanYi face will do
    std::string path = FindFile(want.file, folders);
    auto face = std::make_unique<Face>();
    face->path = path;
    face->data = path.empty() ? std::vector<unsigned char>{} : ReadAll(path);
    // A collection file holds several fonts and the first is taken. Empty data gets -1 without a
    // call, since there are no bytes to read.
    int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
      if (want.required)
        missing += (missing.empty() ? "" : "; ") + want.file + " for " + want.script + " (Debian package " + want.package + ")";
      continue;
    }
    // Set only once the font has initialised, so a damaged first Chinese file still lets the
    // second be tried.
    haveChinese = haveChinese || chinese;
    face->chinese = chinese;
    faces_.push_back(std::move(face));
  }
  if (wantChinese && !haveChinese)
    missing += std::string(missing.empty() ? "" : "; ") + "wqy-microhei.ttc or wqy-zenhei.ttc for Chinese (Debian package fonts-wqy-microhei)";
  if (!missing.empty() && error) *error = "no font file found under the font folders: " + missing;
  return missing.empty();
}

namespace {

// Covers the main ideograph block, Extension A and the compatibility block. Rarer ones beyond
// them, such as U+20000, follow the ordinary face order.
bool Ideograph(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF);
}

}  // namespace

FontLibrary::Glyph FontLibrary::Find(char32_t codepoint) const {
  // The Korean face carries Hanja too, in Korean shapes; Chinese text takes the Chinese face's.
  bool ideograph = Ideograph(codepoint);
  // The first pass looks only at Chinese faces and only for ideographs; the second takes every
  // face in load order. U+4E2D therefore comes from a Chinese face even if face 0 has it, and
  // falls back to face 0 when no Chinese face does. Index 0 is the font's own missing glyph, so it
  // counts as not found.
  for (bool chineseFirst : {true, false})
    for (size_t f = 0; f < faces_.size(); ++f) {
      if (chineseFirst && (!ideograph || !faces_[f]->chinese)) continue;
      if (int index = stbtt_FindGlyphIndex(&faces_[f]->info, static_cast<int>(codepoint)); index != 0)
        return {static_cast<int>(f), index};
    }
  return {};
}

size_t FontLibrary::faceCount() const { return faces_.size(); }

const std::string& FontLibrary::facePath(int face) const {
  // Static, so the reference returned for an unknown face stays valid.
  static const std::string none;
  return face >= 0 && static_cast<size_t>(face) < faces_.size() ? faces_[static_cast<size_t>(face)]->path : none;
}

// Does not check the face number; callers turn negative ones away first.
float FontLibrary::Scale(int face, float emPixels) const {
  return stbtt_ScaleForMappingEmToPixels(&faces_[static_cast<size_t>(face)]->info, emPixels);
}

float FontLibrary::Ascent(float emPixels) const {
  if (faces_.empty()) return emPixels * 0.8f;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&faces_[0]->info, &ascent, &descent, &gap);
  return static_cast<float>(ascent) * Scale(0, emPixels);
}

float FontLibrary::LineHeight(float emPixels) const {
  if (faces_.empty()) return emPixels * 1.2f;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&faces_[0]->info, &ascent, &descent, &gap);
  // The descent is negative in font units, so subtracting it adds to the height. Ascent 900,
  // descent -300 and no gap make 1200 units, which is 24 pixels at 20 pixels per em of 1000 units.
  return static_cast<float>(ascent - descent + gap) * Scale(0, emPixels);
}

float FontLibrary::Advance(const Glyph& glyph, float emPixels) const {
  // Leaves room for the box that stands in for a missing character.
  if (glyph.face < 0) return emPixels * 0.6f;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&faces_[static_cast<size_t>(glyph.face)]->info, glyph.index, &advance, &bearing);
  return static_cast<float>(advance) * Scale(glyph.face, emPixels);
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right, float emPixels) const {
  // Glyph indices mean something only within their own face, so pairs across two faces get no
  // kerning.
  if (left.face < 0 || left.face != right.face) return 0;
  const stbtt_fontinfo& info = faces_[static_cast<size_t>(left.face)]->info;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info, left.index, right.index)) * Scale(left.face, emPixels);
}

GlyphBitmap FontLibrary::Rasterise(const Glyph& glyph, float emPixels) const {
  GlyphBitmap out;
  if (glyph.face < 0) return out;
  const stbtt_fontinfo& info = faces_[static_cast<size_t>(glyph.face)]->info;
  float scale = Scale(glyph.face, emPixels);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, glyph.index, scale, scale, &x0, &y0, &x1, &y1);
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.left = x0;
  // stb_truetype counts y downwards from the baseline, while top counts upwards. A box from -14 to
  // 3 is 17 rows high with top 14, leaving 3 rows below the baseline.
  out.top = -y0;
  // A glyph without ink, such as a space, comes back as an empty bitmap; its advance is still
  // available from Advance.
  if (out.width <= 0 || out.height <= 0) return GlyphBitmap{};
  out.coverage.assign(static_cast<size_t>(out.width * out.height), 0);
  stbtt_MakeGlyphBitmap(&info, out.coverage.data(), out.width, out.height, out.width, scale, scale, glyph.index);
  return out;
}

}  // namespace engine
