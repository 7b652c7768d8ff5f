#pragma once
// Draws one world as a person at the desk sees it: every loaded scene (the kept objects too) from
// the head of the player's rig, the panels with their texts, the sight's mark, a ring where the
// arrow would land and a scope picture looking along the bow's sight, and the screen fade over all
// of it. Needs a current OpenGL 3.3
// context (the desktop window's).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/CanvasPass.h"
#include "engine/render/EffectPass.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshPass.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewCamera.h"

namespace engine {

class Transform;
class World;

class SceneRenderer {
 public:
  // The parts of a scene that only the game knows; each may be left empty.
  struct Hooks {
    // Opacity of the screen fade, 0 (clear) to 1 (black).
    std::function<float()> fade;
    // The bow's sight: where the scope picture looks from and along.
    std::function<const Transform*()> sight;
    // Where an arrow loosed now would land, ringed in the view and in the scope beside the sight.
    std::function<std::optional<Vector3>()> landing;
    // Lines laid over everything, the fade too, for a picture of `width` x `height` pixels.
    std::function<std::vector<ScreenNote>(int width, int height)> notes;
  };
  static constexpr float kScopeFov = 4.0f;
  // The landing ring's radius: pixels in the view, a share of its side in the scope picture. Its
  // dark edge runs from a pixel inside that radius to three outside.
  static constexpr float kLandingRingRadius = 6.0f;
  static constexpr float kScopeLandingRingShare = 0.04f;
  static constexpr Color kSky{0.55f, 0.72f, 0.92f, 1};

  // Logs a clear error when a font is missing; text in a missing script is then drawn as boxes.
  explicit SceneRenderer(Hooks hooks = {});
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  void Render(const World& world, OffscreenTarget& target);

  // From the last Render.
  const ViewCamera& camera() const { return camera_; }
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
  const FontLibrary& fonts() const { return fonts_; }
  const std::string& fontError() const { return fontError_; }
  // Where the scope picture sits, pixels from the bottom-left corner; empty without a sight.
  Rect scopeViewport() const { return scope_; }
  // Where the landing ring was drawn, pixels from the bottom-left corner: in the view, and in the
  // scope picture when it falls within it.
  std::optional<Vector2> landingMark() const { return landingMark_; }
  std::optional<Vector2> scopeLandingMark() const { return scopeLandingMark_; }

 private:
  void Clear();
  void DrawWorld(const World& world, const ViewCamera& camera, std::vector<DrawnText>* record);
  void DrawSightMark(const Transform& sight);
  void DrawScope(const World& world, const Transform& sight, const OffscreenTarget& target);
  void DrawLandingMarks(const Transform& sight, const OffscreenTarget& target);
  // Where `point` is in the scope picture, in the whole picture's pixels, at least `margin` in.
  std::optional<Vector2> InScope(const Transform& sight, const Vector3& point, float margin) const;
  void LandingRing(Vector2 centre, float radius);
  void Ring(Vector2 centre, float radius, float thickness, const Color& color);
  void DrawFade(const OffscreenTarget& target);
  void DrawNotes(const OffscreenTarget& target);
  void Bar(float x, float y, float w, float h, const Color& color);

  Hooks hooks_;
  FontLibrary fonts_;
  std::string fontError_;
  TextureCache textures_;
  QuadBatch batch_;
  GlyphAtlas atlas_;
  MeshPass meshes_;
  EffectPass effects_;
  CanvasPass canvases_;
  ViewCamera camera_;
  std::vector<DrawnText> drawnTexts_;
  Rect scope_;
  std::optional<Vector2> landingMark_, scopeLandingMark_;
};

}  // namespace engine
