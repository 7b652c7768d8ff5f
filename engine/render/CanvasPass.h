#pragma once
// Draws the world-space canvases: the images and labels of every panel, board and clock, in the
// order a panel is built (parents under children, earlier siblings under later ones), faded by
// their canvas groups and tinted by their buttons.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewCamera.h"
#include "engine/render/WidgetPlacement.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Text;
class World;

// What a label put on the picture, for a person checking a screenshot or a test looking at one.
struct DrawnText {
  std::string path;  // the object's names from its root, "WorldUI/StartUI/Text_Title"
  std::string text;
  std::vector<int> faces;  // the font face of each glyph drawn, -1 for a box
  Rect screen;             // pixels from the bottom-left corner, around the glyphs
};

// A line of text the window lays over the picture, in pixels from the bottom-left corner: the
// desktop's own hints, not a panel of the scene.
struct ScreenNote {
  std::string name;  // recorded as the drawn text's path, "screen/<name>"
  std::string text;
  Rect box;
  float size = 20;  // pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color color = Color::white();
  Color backdrop{0, 0, 0, 0.55f};
};

class CanvasPass {
 public:
  CanvasPass(const FontLibrary& fonts, GlyphAtlas& atlas, TextureCache& textures, QuadBatch& batch)
      : fonts_(fonts), atlas_(atlas), textures_(textures), batch_(batch) {}

  void Draw(const World& world, const ViewCamera& camera, std::vector<DrawnText>* record);
  // After BeginScreen: the note's backdrop and its text, crisp at the picture's own pixels.
  void DrawNote(const ScreenNote& note, std::vector<DrawnText>* record);

 private:
  void DrawCanvas(const Canvas& canvas, const ViewCamera& camera, std::vector<DrawnText>* record);
  void DrawImage(const Image& image, const WidgetQuad& quad);
  void DrawFilled(const Image& image, const WidgetQuad& quad, Rect box, Rect uv, const Color& color, GLuint texture);
  void DrawText(const Text& text, const WidgetQuad& quad, const ViewCamera& camera, std::vector<DrawnText>* record);
  // Puts laid glyphs on a box mapped by `toWorld`, rasterised at `pixelsPerUnit`; the cells drawn,
  // in the box's units, go to `drawn`.
  void DrawGlyphs(const std::vector<LaidGlyph>& glyphs, const Matrix4& toWorld, float pixelsPerUnit,
                  const std::function<void(const Rect& cell, int face)>& drawn);
  void DrawBox(const Matrix4& toWorld, Rect r, float thickness, const Color& color);
  const FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  TextureCache& textures_;
  QuadBatch& batch_;
};

}  // namespace engine
