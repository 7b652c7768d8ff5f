#pragma once
// Draws every mesh renderer and avatar skeleton of the loaded scenes: solid ones first, then
// see-through ones from the farthest in. Lit by one light from behind the shooting line and
// above, and by the sky.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewCamera.h"

namespace engine {

class World;

class MeshPass {
 public:
  explicit MeshPass(TextureCache& textures);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  void Draw(const World& world, const ViewCamera& camera);
  int drawnLastTime() const { return drawn_; }

 private:
  struct Item;
  const GpuMesh& MeshFor(const MeshRenderer& renderer);
  void AddSkeletons(const World& world, const ViewCamera& camera, std::vector<Item>& solid, std::vector<Item>& clear);
  void DrawItem(const Item& item);
  TextureCache& textures_;
  std::unique_ptr<GlProgram> program_;
  std::map<MeshShape, std::unique_ptr<GpuMesh>> shapes_;
  struct Editable {
    std::weak_ptr<Mesh> mesh;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<const Mesh*, Editable> editable_;
  int drawn_ = 0;
};

}  // namespace engine
