/*
 * Adds sprites and then trails to one world-space batch, so trails come after sprites whatever
 * their distance. Both become plain quads: a sprite is placed by its transform, while a trail is a
 * chain of ribbons built from its stored points and the camera position.
 */
#include "engine/render/EffectPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void EffectPass::Draw(const World& world, const ViewCamera& camera) {
  batch_.BeginWorld(camera.viewProjection(), camera.view(), camera.farPlane);
  for (SpriteRenderer* sprite : world.FindObjectsOfType<SpriteRenderer>()) DrawSprite(*sprite);
  for (TrailRenderer* trail : world.FindObjectsOfType<TrailRenderer>()) DrawTrail(*trail, camera);
  batch_.Flush();
}

void EffectPass::DrawSprite(const SpriteRenderer& renderer) {
  const Sprite* sprite = renderer.sprite.get();
  if (!sprite || renderer.color.a <= 0.002f) return;
  Rect r = sprite->rect;
  float w = r.width / kSpritePixelsPerUnit, h = r.height / kSpritePixelsPerUnit;
  // The pivot is a fraction of the sprite and lands on the object's origin. A 200 by 100 sprite
  // with its pivot at (0.5, 0.5) is 2 by 1 units and starts at (-1, -0.5).
  float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
  Matrix4 m = Matrix4::LocalToWorld(renderer.transform());
  std::array<Vector3, 4> corners = {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0 + w, y0, 0}),
                                    m.MultiplyPoint({x0 + w, y0 + h, 0}), m.MultiplyPoint({x0, y0 + h, 0})};
  Rect uv{0, 0, 1, 1};
  if (sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
    auto tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    uv = {r.x / tw, r.y / th, r.width / tw, r.height / th};
  }
  batch_.Quad(corners, uv, renderer.color, textures_.Get(sprite->texture));
}

void EffectPass::DrawTrail(const TrailRenderer& trail, const ViewCamera& camera) {
  const auto& points = trail.points();
  // One point makes no segment, and a time of zero would divide by zero in the fade.
  if (points.size() < 2 || trail.time <= 0) return;
  float newest = points.back().at;
  GLuint white = textures_.white();
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector3& a = points[i - 1].position;
    const Vector3& b = points[i].position;
    Vector3 along = b - a;
    // Points that nearly coincide give no direction to build a side from.
    if (along.sqrMagnitude() < 1e-12f) continue;
    // The ribbon turns its flat side to the eye.
    Vector3 side = Vector3::Cross(along, camera.position - a).normalized() * (trail.width * 0.5f);
    // Age counts back from the newest point, not from a clock. With a time of 2 and the newest
    // point at 10, a point from 9 keeps half its alpha.
    auto fade = [&](float at) { return Mathf::Clamp01(1.0f - (newest - at) / trail.time); };
    Color older = trail.color, newer = trail.color;
    older.a *= fade(points[i - 1].at);
    newer.a *= fade(points[i].at);
    // A quad takes a single colour, so each segment uses the middle of its two ends and the fade
    // runs in steps.
    Color mean = Color::Lerp(older, newer, 0.5f);
    batch_.Quad({a - side, a + side, b + side, b - side}, {0, 0, 1, 1}, mean, white);
  }
}

}  // namespace engine
