/*
 * Turns the world-space canvases into textured quads and triangles in one batch, and lays screen
 * notes over the picture with the same glyph code. Draw sorts the root canvases, and each one's
 * graphics are gathered depth first, placed, and sent on as an image or a label. Images are
 * fitted, cut by their fill and batched; labels are laid out, rasterised through the atlas at
 * their size on screen and batched glyph by glyph. Batch order is what puts one widget over
 * another, so the sorting and the tree walk must come before any quad. The optional record
 * receives what each label put on the picture.
 */
#include "engine/render/CanvasPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// An inactive object ends the walk for its whole subtree, while a disabled graphic drops only
// itself and its children are still visited. Adding a parent before its children makes later
// entries the ones on top.
void CollectInDrawOrder(const Transform& t, std::vector<const Graphic*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  for (const Graphic* g : t.gameObject().GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (const Transform* child : t.children()) CollectInDrawOrder(*child, out);
}

// Recurses to the root first, so the names come out root to leaf.
std::string PathOf(const Transform& t) {
  return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name() : t.gameObject().name();
}

// Goes round the rectangle from its (x, y) corner: along x, up y, then back, all at depth 0 before
// the matrix is applied.
std::array<Vector3, 4> Corners(const Matrix4& m, const Rect& r) {
  return {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x + r.width, r.y, 0}),
          m.MultiplyPoint({r.x + r.width, r.y + r.height, 0}), m.MultiplyPoint({r.x, r.y + r.height, 0})};
}

// The sprite's part of its picture in 0..1, bottom-left origin.
Rect SpriteUv(const Sprite* sprite) {
  // Without a usable picture the whole 0..1 range is returned, which also keeps the divisions
  // below away from zero.
  if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0) return {0, 0, 1, 1};
  auto w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
  return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// Shrinks the box to the sprite's proportions and centres it. A square sprite in a 200 by 100 box
// gets a width of 100 and moves 50 to the right; in a 100 by 200 box it gets a height of 100 and
// moves 50 up. Sizes of zero or less leave the box as it is.
Rect FitAspect(Rect box, const Sprite& sprite) {
  if (sprite.rect.width <= 0 || sprite.rect.height <= 0 || box.width <= 0 || box.height <= 0) return box;
  float want = sprite.rect.width / sprite.rect.height;
  if (box.width / box.height > want) {
    float w = box.height * want;
    return {box.x + (box.width - w) / 2, box.y, w, box.height};
  }
  float h = box.width / want;
  return {box.x, box.y + (box.height - h) / 2, box.width, h};
}

}  // namespace

void CanvasPass::Draw(const World& world, const ViewCamera& camera, std::vector<DrawnText>* record) {
  std::vector<const Canvas*> roots;
  // Nested canvases are left out here because the walk from their root already reaches their
  // graphics; listing them too would draw those twice.
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (&c->rootCanvas() == c && c->renderMode() == RenderMode::WorldSpace) roots.push_back(c);
  // A higher sorting order draws over a lower one; at equal orders the farther board goes first.
  std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
    // The stable sort keeps boards with equal order and equal depth in the order the world listed
    // them, so they do not swap places by the sort's doing.
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return camera.DepthOf(a->transform().position()) > camera.DepthOf(b->transform().position());
  });
  batch_.BeginWorld(camera.viewProjection(), camera.view(), camera.farPlane);
  for (const Canvas* canvas : roots) DrawCanvas(*canvas, camera, record);
  batch_.Flush();
}

void CanvasPass::DrawCanvas(const Canvas& canvas, const ViewCamera& camera, std::vector<DrawnText>* record) {
  std::vector<const Graphic*> graphics;
  CollectInDrawOrder(canvas.transform(), graphics);
  for (const Graphic* g : graphics) {
    auto quad = WidgetPlacement::Place(*g);
    // A graphic without a placement is skipped alone; the rest of the canvas still draws.
    if (!quad) continue;
    if (const auto* image = dynamic_cast<const Image*>(g)) DrawImage(*image, *quad);
    if (const auto* text = dynamic_cast<const Text*>(g)) DrawText(*text, *quad, camera, record);
  }
}

void CanvasPass::DrawImage(const Image& image, const WidgetQuad& quad) {
  Color color = image.drawColor();
  // Alpha this low is about half an 8-bit step, too faint to be worth a quad.
  if (color.a <= 0.002f) return;
  const Sprite* sprite = image.sprite().get();
  // Only the box is refitted. The texture coordinates still cover the sprite's full rectangle, so
  // the picture keeps its shape instead of being cropped.
  Rect box = image.preserveAspect() && sprite ? FitAspect(quad.box, *sprite) : quad.box;
  Rect uv = SpriteUv(sprite);
  GLuint texture = textures_.Get(sprite ? sprite->texture : nullptr);
  if (image.type() == ImageType::Filled) {
    DrawFilled(image, quad, box, uv, color, texture);
    return;
  }
  batch_.Quad(Corners(quad.toWorld, box), uv, color, texture);
}

void CanvasPass::DrawFilled(const Image& image, const WidgetQuad& quad, Rect box, Rect uv, const Color& color,
                            GLuint texture) {
  float fill = image.fillAmount();
  if (fill <= 0) return;
  switch (image.fillMethod()) {
    case FillMethod::Horizontal:
      // Box and texture range shrink by the same factor, so the picture is uncovered rather than
      // squeezed. With a fill of 0.25, a box 200 wide becomes 50 wide and shows the first quarter
      // of the sprite; the left edge stays put.
      box.width *= fill;
      uv.width *= fill;
      batch_.Quad(Corners(quad.toWorld, box), uv, color, texture);
      return;
    case FillMethod::Vertical:
      // The same cut upwards: the bottom edge stays and the top one moves.
      box.height *= fill;
      uv.height *= fill;
      batch_.Quad(Corners(quad.toWorld, box), uv, color, texture);
      return;
    case FillMethod::Radial360: {
      // Clockwise from the bottom, in slices fine enough to look round.
      const int slices = std::max(1, static_cast<int>(std::ceil(fill * 64)));
      Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
      auto at = [&](float turn) {
        // Turn 0 points straight down, and the falling angle runs clockwise: a quarter turn gives
        // minus 180 degrees, the left side. Half the width and half the height serve as radii, so
        // the shape is an ellipse inside the box and its corners stay empty.
        float a = -Mathf::PI / 2 - turn * 2 * Mathf::PI;
        return Vector2{centre.x + std::cos(a) * box.width / 2, centre.y + std::sin(a) * box.height / 2};
      };
      auto uvOf = [&](Vector2 p) {
        // Carries a point's relative place in the box over to the texture range, so each slice
        // shows the part of the picture that lies under it.
        return Vector2{uv.x + (p.x - box.x) / box.width * uv.width, uv.y + (p.y - box.y) / box.height * uv.height};
      };
      for (int s = 0; s < slices; ++s) {
        // One slice's end and the next one's start come from the same expression, so neighbours
        // share an exact edge with no gap.
        Vector2 a = at(fill * static_cast<float>(s) / static_cast<float>(slices));
        Vector2 b = at(fill * static_cast<float>(s + 1) / static_cast<float>(slices));
        batch_.Triangle({quad.toWorld.MultiplyPoint({centre.x, centre.y, 0}), quad.toWorld.MultiplyPoint({a.x, a.y, 0}),
                         quad.toWorld.MultiplyPoint({b.x, b.y, 0})},
                        {uvOf(centre), uvOf(a), uvOf(b)}, color, texture);
      }
      return;
    }
  }
}

void CanvasPass::DrawText(const Text& text, const WidgetQuad& quad, const ViewCamera& camera,
                          std::vector<DrawnText>* record) {
  Color color = text.drawColor();
  // A label that is faded out or empty is left out of the record as well.
  if (color.a <= 0.002f || text.text().empty()) return;
  std::vector<LaidGlyph> glyphs = TextLayout::Lay(fonts_, text.text(), static_cast<float>(text.fontSize()),
                                                  text.alignment(), quad.box, color);
  // Screen pixels per canvas unit where the label is, to rasterise it at the size it is seen.
  Vector3 origin = quad.toWorld.MultiplyPoint(Vector3::zero());
  // The length of a transformed unit vector gives the canvas scale in world units. With a scale of
  // 0.01 and 500 pixels per world unit, one canvas unit covers 5 pixels, so text of size 20 is
  // rasterised at 100 pixels.
  float unitsToWorld = quad.toWorld.MultiplyVector(Vector3::up()).magnitude();
  float screenPerUnit = camera.PixelsPerUnitAt(origin) * unitsToWorld;
  DrawnText drawn{PathOf(text.transform()), text.text(), {}, {}};
  // The bounds start inside out, so the first projected corner sets both, and hi.x below lo.x
  // later means that no corner was projected.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  DrawGlyphs(glyphs, quad.toWorld, screenPerUnit, [&](const Rect& cell, int face) {
    drawn.faces.push_back(face);
    for (const Vector3& corner : Corners(quad.toWorld, cell))
      if (auto p = camera.WorldToScreen(corner)) {
        lo = {std::min(lo.x, p->x), std::min(lo.y, p->y)};
        hi = {std::max(hi.x, p->x), std::max(hi.y, p->y)};
      }
  });
  // A label with no glyph cell that projects to the screen is not recorded, even though its glyphs
  // went to the batch.
  if (record && hi.x >= lo.x) {
    drawn.screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    record->push_back(std::move(drawn));
  }
}

void CanvasPass::DrawGlyphs(const std::vector<LaidGlyph>& glyphs, const Matrix4& toWorld, float pixelsPerUnit,
                            const std::function<void(const Rect& cell, int face)>& drawn) {
  for (const LaidGlyph& g : glyphs) {
    Rect cell;
    if (g.glyph.face < 0) {
      // No face has it: the box a person recognises as a missing character.
      cell = {g.pen.x + g.size * 0.08f, g.pen.y, g.advance - g.size * 0.16f, g.size * 0.7f};
      DrawBox(toWorld, cell, g.size * 0.06f, g.color);
    } else {
      const GlyphAtlas::Entry& e = atlas_.Get(g.glyph, g.size * pixelsPerUnit);
      // Skipped before the callback, so an entry with nothing to show adds no face and does not
      // widen the label's bounds.
      if (e.empty) continue;
      // Scales by the size the entry was really rasterised at, which need not be the size asked
      // for. An entry of 100 pixels for text of size 20 gives 0.2, so 50 bitmap pixels span 10
      // units.
      float k = g.size / e.pixels;
      // The entry's top is measured up from the baseline, so the cell's lower edge is top minus
      // height, below the pen for letters that descend.
      cell = {g.pen.x + e.left * k, g.pen.y + (e.top - e.height) * k, e.width * k, e.height * k};
      batch_.Quad(Corners(toWorld, cell), e.uv, g.color, atlas_.texture());
    }
    drawn(cell, g.glyph.face);
  }
}

// Neither begins nor flushes the batch; both are left to the caller.
void CanvasPass::DrawNote(const ScreenNote& note, std::vector<DrawnText>* record) {
  const Matrix4 pixels = Matrix4::Identity();
  if (note.backdrop.a > 0.002f)
    batch_.Quad(Corners(pixels, note.box), {0, 0, 1, 1}, note.backdrop, textures_.white());
  std::vector<LaidGlyph> glyphs = TextLayout::Lay(fonts_, note.text, note.size, note.alignment, note.box, note.color);
  // Records the note's own box rather than bounds around its glyphs, and does so even when no
  // glyph was drawn.
  DrawnText drawn{"screen/" + note.name, note.text, {}, note.box};
  DrawGlyphs(glyphs, pixels, 1.0f, [&](const Rect&, int face) { drawn.faces.push_back(face); });
  if (record) record->push_back(std::move(drawn));
}

// The four strips lie inside the rectangle, so the outline is never larger than the cell reported
// for it.
void CanvasPass::DrawBox(const Matrix4& toWorld, Rect r, float t, const Color& color) {
  GLuint white = textures_.white();
  batch_.Quad(Corners(toWorld, {r.x, r.y, r.width, t}), {0, 0, 1, 1}, color, white);
  batch_.Quad(Corners(toWorld, {r.x, r.y + r.height - t, r.width, t}), {0, 0, 1, 1}, color, white);
  batch_.Quad(Corners(toWorld, {r.x, r.y, t, r.height}), {0, 0, 1, 1}, color, white);
  batch_.Quad(Corners(toWorld, {r.x + r.width - t, r.y, t, r.height}), {0, 0, 1, 1}, color, white);
}

}  // namespace engine
