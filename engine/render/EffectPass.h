#pragma once
// Pictures placed in the world (sprite renderers) and the streaks behind moving objects (trail
// renderers), blended over the meshes.
#include "engine/render/QuadBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewCamera.h"

namespace engine {

class World;
class SpriteRenderer;
class TrailRenderer;

class EffectPass {
 public:
  // A sprite of 100 picture pixels is one unit wide, as pictures are imported by default.
  static constexpr float kSpritePixelsPerUnit = 100.0f;

  EffectPass(TextureCache& textures, QuadBatch& batch) : textures_(textures), batch_(batch) {}
  void Draw(const World& world, const ViewCamera& camera);

 private:
  void DrawSprite(const SpriteRenderer& sprite);
  void DrawTrail(const TrailRenderer& trail, const ViewCamera& camera);
  TextureCache& textures_;
  QuadBatch& batch_;
};

}  // namespace engine
