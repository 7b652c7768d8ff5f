#pragma once
// The faces the window writes with, found on the machine at run time: Debian's Nanum Gothic for
// Latin and Hangul, WenQuanYi for Chinese, DejaVu Sans for anything else they lack. A character
// comes from the first face that has it; one that no face has is drawn as a box.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;  // pixels from the pen to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  std::vector<unsigned char> coverage;  // width * height, top row first
};

class FontLibrary {
 public:
  struct Want {
    std::string file;     // looked for under the font folders
    std::string script;   // what it is needed for, for the error
    std::string package;  // the Debian package that ships it
    bool required = true;
  };
  // The faces in the order they are asked for a character.
  static std::vector<Want> DefaultFaces();
  static std::vector<std::string> DefaultFolders();

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Finds and opens each face. False when a required one is missing or damaged; `error` then
  // names the missing faces and the packages that ship them. The faces found are usable either way.
  bool Load(const std::vector<Want>& wants, const std::vector<std::string>& folders, std::string* error);
  bool LoadDefaults(std::string* error) { return Load(DefaultFaces(), DefaultFolders(), error); }

  struct Glyph {
    int face = -1;  // -1: no face has the character
    int index = 0;
  };
  Glyph Find(char32_t codepoint) const;
  size_t faceCount() const;
  const std::string& facePath(int face) const;

  // Metrics at an em size in pixels (the size a label asks for).
  float Ascent(float emPixels) const;   // of the first face, so mixed scripts share a baseline
  float LineHeight(float emPixels) const;
  float Advance(const Glyph& glyph, float emPixels) const;
  float Kerning(const Glyph& left, const Glyph& right, float emPixels) const;
  GlyphBitmap Rasterise(const Glyph& glyph, float emPixels) const;

 private:
  struct Face;
  float Scale(int face, float emPixels) const;
  std::vector<std::unique_ptr<Face>> faces_;
};

}  // namespace engine
