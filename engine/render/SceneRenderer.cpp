/*
 * Paints one picture in layers: the world, then with an active sight its mark, the scope inset and
 * the landing rings, then the fade and the notes. The scope is a second drawing of the whole world
 * into a corner of the same target. Order matters, since later layers cover earlier ones and the
 * landing rings need the camera and scope rectangle set before them. Flat layers share one batch,
 * each opening with BeginScreen and closing with Flush. What the getters report is kept in members
 * until the next Render.
 */
#include "engine/render/SceneRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Called from the initialiser list so that the fonts are loaded before the atlas is built from
// them. A failure is logged and kept in `error`, and construction goes on.
FontLibrary& Loaded(FontLibrary& fonts, std::string& error) {
  if (!fonts.LoadDefaults(&error)) Log::Errorf("Desktop window: {}; those letters are drawn as boxes", error);
  return fonts;
}

// How far along the sight its mark is put: the targets' distance, so the mark sits on the face.
constexpr float kSightMarkDistance = 55.0f;
const Color kMark{1, 0.15f, 0.1f, 0.9f};
// Cyan on a dark edge stands out from every ring colour of the face and from the red cross.
const Color kLanding{0.1f, 1, 1, 1};
const Color kLandingEdge{0, 0, 0, 0.8f};

}  // namespace

// Members are built in the order the class declares them, so the fonts, textures and batch must
// stay declared ahead of the atlas and passes that are given them.
SceneRenderer::SceneRenderer(Hooks hooks)
    : hooks_(std::move(hooks)),
      atlas_(Loaded(fonts_, fontError_)),
      meshes_(textures_),
      effects_(textures_, batch_),
      canvases_(fonts_, atlas_, textures_, batch_) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(const World& world, OffscreenTarget& target) {
  textures_.Sweep();
  target.Bind();
  camera_ = ViewCamera::ForWorld(world, target.width(), target.height());
  drawnTexts_.clear();
  // A scissor left on would confine the clear to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  Clear();
  DrawWorld(world, camera_, &drawnTexts_);
  // Reset on each call, so that without a sight the getters report nothing rather than the
  // previous picture's values.
  scope_ = {};
  landingMark_ = scopeLandingMark_ = std::nullopt;
  const Transform* sight = hooks_.sight ? hooks_.sight() : nullptr;
  if (sight && sight->gameObject().activeInHierarchy()) {
    DrawSightMark(*sight);
    DrawScope(world, *sight, target);
    DrawLandingMarks(*sight, target);
  }
  // Drawn after the scope so that the fade darkens it too; the notes come later and stay readable
  // on black.
  DrawFade(target);
  DrawNotes(target);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Clear() {
  // A clear leaves the depth buffer alone while depth writes are off, as the flat passes leave them.
  glDepthMask(GL_TRUE);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::DrawWorld(const World& world, const ViewCamera& camera, std::vector<DrawnText>* record) {
  meshes_.Draw(world, camera);
  effects_.Draw(world, camera);
  canvases_.Draw(world, camera, record);
}

// Appends a rectangle whose lower-left corner is (x, y), in the pixels of the current BeginScreen.
// It does not draw by itself; the caller flushes.
void SceneRenderer::Bar(float x, float y, float w, float h, const Color& color) {
  batch_.Quad({Vector3{x, y, 0}, Vector3{x + w, y, 0}, Vector3{x + w, y + h, 0}, Vector3{x, y + h, 0}}, {0, 0, 1, 1}, color,
              textures_.white());
}

void SceneRenderer::DrawSightMark(const Transform& sight) {
  // The mark is a point in the world seen through the main camera, so it moves with the head as
  // well as the bow. No projection means no mark.
  auto at = camera_.WorldToScreen(sight.position() + sight.forward() * kSightMarkDistance);
  if (!at) return;
  batch_.BeginScreen(camera_.width, camera_.height);
  // Four short strokes around an open centre, so the mark never hides what it points at.
  for (float s : {-1.0f, 1.0f}) {
    // Relative to the centre, the strokes cover -13 to -5 and 5 to 13, which leaves a ten-pixel
    // gap.
    Bar(at->x + s * 5 - (s < 0 ? 8 : 0), at->y - 1, 8, 2, kMark);
    Bar(at->x - 1, at->y + s * 5 - (s < 0 ? 8 : 0), 2, 8, kMark);
  }
  batch_.Flush();
}

void SceneRenderer::DrawScope(const World& world, const Transform& sight, const OffscreenTarget& target) {
  // A square a third of the picture's height, in the bottom-right corner: for 1280 x 720 the side
  // is 240 and its corner is at (1028, 12).
  int side = target.height() / 3;
  int margin = 12;
  int x = target.width() - side - margin, y = margin;
  scope_ = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(side), static_cast<float>(side)};
  ViewCamera scope = ViewCamera::FromTransform(sight, side, side, kScopeFov);
  glViewport(x, y, side, side);
  // A clear ignores the viewport, so only the scissor keeps it from wiping the main view. The
  // clear itself is needed because the main view's depths would hide parts of the scope picture.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, side, side);
  Clear();
  // No record is passed, so texts seen again through the scope are not listed twice.
  DrawWorld(world, scope, nullptr);
  glDisable(GL_SCISSOR_TEST);
  // BeginScreen maps pixels of the whole target, so the full viewport must be back before the flat
  // marks are drawn.
  glViewport(0, 0, target.width(), target.height());
  batch_.BeginScreen(target.width(), target.height());
  float cx = static_cast<float>(x) + static_cast<float>(side) / 2, cy = static_cast<float>(y) + static_cast<float>(side) / 2;
  auto s = static_cast<float>(side);
  // With a side of 240 this stroke runs from 72 to 19.2 pixels left of the centre; the other three
  // mirror it and leave the middle open.
  Bar(cx - s * 0.3f, cy - 0.5f, s * 0.22f, 1, kMark);
  Bar(cx + s * 0.08f, cy - 0.5f, s * 0.22f, 1, kMark);
  Bar(cx - 0.5f, cy - s * 0.3f, 1, s * 0.22f, kMark);
  Bar(cx - 0.5f, cy + s * 0.08f, 1, s * 0.22f, kMark);
  const Color frame{0.1f, 0.1f, 0.1f, 1};
  auto fx = static_cast<float>(x), fy = static_cast<float>(y);
  // The frame lies outside the picture, three pixels thick; the top and bottom bars are longer so
  // that they fill the corners.
  Bar(fx - 3, fy - 3, s + 6, 3, frame);
  Bar(fx - 3, fy + s, s + 6, 3, frame);
  Bar(fx - 3, fy, 3, s, frame);
  Bar(fx + s, fy, 3, s, frame);
  batch_.Flush();
}

void SceneRenderer::DrawLandingMarks(const Transform& sight, const OffscreenTarget& target) {
  std::optional<Vector3> landing = hooks_.landing ? hooks_.landing() : std::nullopt;
  if (!landing) return;
  batch_.BeginScreen(target.width(), target.height());
  landingMark_ = camera_.WorldToScreen(*landing);
  if (landingMark_) LandingRing(*landingMark_, kLandingRingRadius);
  // Sized with the scope picture, so that it rings the gold when it sits on it.
  float radius = scope_.width * kScopeLandingRingShare;
  scopeLandingMark_ = InScope(sight, *landing, radius);
  if (scopeLandingMark_) LandingRing(*scopeLandingMark_, radius);
  batch_.Flush();
}

// Projects through the same camera that DrawScope builds; the two must stay alike or the ring will
// not match the picture. The result is local to the scope until its corner is added. With a side
// of 240 and a margin of 9.6, coordinates from 9.6 to 230.4 are accepted.
std::optional<Vector2> SceneRenderer::InScope(const Transform& sight, const Vector3& point, float margin) const {
  auto side = static_cast<int>(scope_.width);
  std::optional<Vector2> at = ViewCamera::FromTransform(sight, side, side, kScopeFov).WorldToScreen(point);
  if (!at || at->x < margin || at->y < margin || at->x > scope_.width - margin || at->y > scope_.height - margin)
    return std::nullopt;
  return *at + Vector2{scope_.x, scope_.y};
}

void SceneRenderer::LandingRing(Vector2 centre, float radius) {
  // For radius 6 the dark band covers 5 to 9 and the bright one 5 to 7. The bright one comes
  // second, so dark remains only on the outside.
  Ring(centre, radius + 1, 4, kLandingEdge);
  Ring(centre, radius, 2, kLanding);
}

// Approximates the ring with 32 flat quads between an inner and an outer circle. Only appends to
// the batch, like Bar.
void SceneRenderer::Ring(Vector2 centre, float radius, float thickness, const Color& color) {
  constexpr int kSegments = 32;
  float inner = radius - thickness / 2, outer = radius + thickness / 2;
  auto at = [&](int i, float r) {
    float a = static_cast<float>(i) * 2 * Mathf::PI / kSegments;
    return Vector3{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0};
  };
  for (int i = 0; i < kSegments; ++i)
    batch_.Quad({at(i, inner), at(i + 1, inner), at(i + 1, outer), at(i, outer)}, {0, 0, 1, 1}, color, textures_.white());
}

void SceneRenderer::DrawFade(const OffscreenTarget& target) {
  // An unset hook counts as fully clear, and a value outside 0 to 1 is clamped.
  float alpha = hooks_.fade ? Mathf::Clamp01(hooks_.fade()) : 0.0f;
  if (alpha <= 0.002f) return;
  batch_.BeginScreen(target.width(), target.height());
  Bar(0, 0, static_cast<float>(target.width()), static_cast<float>(target.height()), {0, 0, 0, alpha});
  batch_.Flush();
}

void SceneRenderer::DrawNotes(const OffscreenTarget& target) {
  if (!hooks_.notes) return;
  std::vector<ScreenNote> notes = hooks_.notes(target.width(), target.height());
  if (notes.empty()) return;
  batch_.BeginScreen(target.width(), target.height());
  // Notes are added to the same list as the world's texts, after them.
  for (const ScreenNote& note : notes) canvases_.DrawNote(note, &drawnTexts_);
  batch_.Flush();
}

}  // namespace engine
