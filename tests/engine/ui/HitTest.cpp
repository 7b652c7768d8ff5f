/*
 * Checks which graphics a pointer position reaches and in what order they are reported. The first
 * tests build a small canvas, window and board tree and change one thing at a time: the image
 * itself, the groups above it, or the filters beside it. The same groups also feed the alpha the
 * image is drawn with. The last test lays overlapping boxes on two canvases and reads the list of
 * hits, first with plain coordinates and then with a function that maps the pointer for each
 * canvas.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {

// The round face of a target board: only points within `radius` of (0, 0) count.
class RoundFace final : public Component, public RaycastFilter {
 public:
  explicit RoundFace(float radius) : radius_(radius) {}
  // The edge itself counts as inside. For the point (3, 4) used below the distance is 5, so a
  // radius of 10 accepts it and a radius of 1 refuses it.
  bool IsRaycastLocationValid(Vector2 p) const override { return p.magnitude() <= radius_; }

 private:
  float radius_;
};

// Canvas > Window > Board (Image), each level free to carry a group.
struct Board {
  // The members are created from the top down: each object needs its parent's transform, and all
  // need the world.
  World world;
  GameObject& canvas = world.CreateObject("Canvas");
  GameObject& window = world.CreateObject("Window", &canvas.transform());
  GameObject& board = world.CreateObject("Board", &window.transform());
  Image& image = board.AddComponent<Image>();
  Board() { canvas.AddComponent<Canvas>(); }
};

TEST(HitTest, AGraphicIsHitOnlyWhenEverythingAboveLetsTheRayThrough) {
  struct Case {
    const char* name;
    std::function<void(Board&)> setUp;
    bool hittable;
  };
  const std::vector<Case> cases = {
      {"plain", [](Board&) {}, true},
      {"not a raycast target", [](Board& b) { b.image.setRaycastTarget(false); }, false},
      {"image disabled", [](Board& b) { b.image.SetEnabled(false); }, false},
      {"window hidden", [](Board& b) { b.window.SetActive(false); }, false},
      {"canvas group lets rays through", [](Board& b) { b.canvas.AddComponent<CanvasGroup>().setBlocksRaycasts(false); }, false},
      {"a faded but blocking group", [](Board& b) { b.window.AddComponent<CanvasGroup>().setAlpha(0); }, true},
      {"group that ignores the one above", [](Board& b) {
         // The canvas's group alone would let the ray through. The window's group ignores those
         // above it, so the canvas's setting is not counted.
         b.canvas.AddComponent<CanvasGroup>().setBlocksRaycasts(false);
         b.window.AddComponent<CanvasGroup>().setIgnoreParentGroups(true);
       }, true},
      {"a transparent group is disabled", [](Board& b) {
         auto& g = b.window.AddComponent<CanvasGroup>();
         g.setBlocksRaycasts(false);
         // A disabled group has no say, so its setting to let rays through does not matter.
         g.SetEnabled(false);
       }, true},
      {"filter says no", [](Board& b) { b.board.AddComponent<RoundFace>(1.0f); }, false},
      {"filter says yes", [](Board& b) { b.board.AddComponent<RoundFace>(10.0f); }, true},
      {"one of two filters says no", [](Board& b) {
         // All enabled filters on the graphic's own object have to agree: the wide face accepts
         // the point, but the narrow one refuses it.
         b.board.AddComponent<RoundFace>(10.0f);
         b.board.AddComponent<RoundFace>(1.0f);
       }, false},
      {"a refusing filter is disabled", [](Board& b) { b.board.AddComponent<RoundFace>(1.0f).SetEnabled(false); }, true},
      {"a filter on the window is not asked", [](Board& b) { b.window.AddComponent<RoundFace>(1.0f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh board, so the groups and filters of one do not reach the next.
    Board b;
    c.setUp(b);
    EXPECT_EQ(b.image.IsHittable({3, 4}), c.hittable);
  }
}

TEST(HitTest, GroupAlphasMultiplyIntoTheDrawnColour) {
  Board b;
  b.canvas.AddComponent<CanvasGroup>().setAlpha(0.5f);
  b.window.AddComponent<CanvasGroup>().setAlpha(0.5f);
  b.image.setColor({1, 1, 1, 0.8f});
  // The image's own alpha times that of both groups: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(b.image.drawColor().a, 0.2f);
}

TEST(HitTest, RaycastAllListsHitsFrontFirst) {
  World world;
  auto makeCanvas = [&](const char* name, int order) -> GameObject& {
    GameObject& go = world.CreateObject(name);
    go.AddComponent<Canvas>().setSortingOrder(order);
    return go;
  };
  auto makeImage = [&](const char* name, GameObject& parent, Vector2 at, Vector2 size) -> Image& {
    Image& image = world.CreateObject(name, &parent.transform()).AddComponent<Image>();
    image.rectTransform().setAnchoredPosition(at);
    image.rectTransform().setSizeDelta(size);
    return image;
  };
  GameObject& hud = makeCanvas("Hud", 0);
  // The higher sorting order puts everything on this canvas in front of the other.
  GameObject& popup = makeCanvas("Popup", 5);
  Image& back = makeImage("Back", hud, {0, 0}, {200, 200});
  Image& front = makeImage("Front", hud, {50, 0}, {100, 100});
  // A child's box is placed from its parent's pivot: this one sits at (50+40, 0).
  Image& badge = makeImage("Badge", front.gameObject(), {40, 0}, {10, 10});
  Image& dialog = makeImage("Dialog", popup, {0, 0}, {60, 60});

  // The dialog covers -30 to 30, the front image 0 to 100 and the back one -100 to 100 along x.
  // The point lies on the front image's left edge, which counts as a hit.
  EXPECT_EQ(RaycastAll(world, {0, 0}), (std::vector<Graphic*>{&dialog, &front, &back}));
  // The badge covers 85 to 95, so it is hit here while the dialog is not. Within a canvas a child
  // comes before its parent, and a later sibling before an earlier one.
  EXPECT_EQ(RaycastAll(world, {90, 0}), (std::vector<Graphic*>{&badge, &front, &back}));
  EXPECT_EQ(RaycastAll(world, {-99, 99}), (std::vector<Graphic*>{&back}));
  // Both large boxes end at x = 100, one unit short of this point.
  EXPECT_TRUE(RaycastAll(world, {101, 0}).empty());

  // A world-space canvas is placed by the renderer: here the popup is out of the pointer's view.
  ScreenToCanvas toCanvas = [&](const Canvas& canvas, Vector2 p) -> std::optional<Vector2> {
    // An empty result leaves out the whole canvas, so the dialog is gone from the list although
    // its box still covers the point.
    if (&canvas.gameObject() == &popup) return std::nullopt;
    return p;
  };
  EXPECT_EQ(RaycastAll(world, {0, 0}, toCanvas), (std::vector<Graphic*>{&front, &back}));
}

}  // namespace
}  // namespace engine
