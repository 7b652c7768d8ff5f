/*
 * Collects what is visible in the world into solid and see-through items, then draws the two lists
 * with one shader program. Simple shapes are uploaded once in the constructor, while editable
 * meshes get their own buffers through MeshFor and are sent again for each item. Skeletons join
 * the same lists as stretched boxes. Solid items go first and fill the depth buffer, and
 * see-through ones are then blended over them from far to near.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/SkeletonRenderer.h"

namespace engine {

namespace {

// The inverse transpose keeps normals at right angles to the surface under uneven scales. uUvFrame
// holds the mesh's lower corner and one over its size: with corner -0.5 and size 1, x 0.25 lands
// at 0.75 across the picture.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uViewProjection;
uniform vec4 uUvFrame;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  vUv = (aPosition.xy - uUvFrame.xy) * uUvFrame.zw;
  vDepth = (uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

// Light runs from 0.6 on a side turned away from the lamp to 1.0 on one facing it; a normal 60
// degrees off gets 0.6 + 0.4 * 0.5 = 0.8. Dividing the view depth by uFar means that a point at
// half the far distance stores 0.5.
constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLight;
uniform vec3 uEye;
uniform float uFar;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  // Shapes are seen from both sides: light the side that faces the eye.
  if (dot(n, uEye - vWorld) < 0.0) n = -n;
  vec4 base = uColor * texture(uTexture, vUv);
  float light = 0.6 + 0.4 * max(dot(n, uLight), 0.0);
  outColor = vec4(base.rgb * light, base.a);
  // Depth kept linear: the rings of a face lie a millimetre apart 55 units away.
  gl_FragDepth = clamp(vDepth / uFar, 0.0, 1.0);
}
)";

// Points from the surface towards the light, as the shader brightens normals that lie along it.
// Unit length keeps the dot product at 1 or below.
const Vector3 kLight = Vector3(0.2f, 0.6f, -0.75f).normalized();

}  // namespace

// One draw call's worth of state. The mesh is borrowed from shapes_ or editable_, so neither may
// drop an entry while items are waiting to be drawn.
struct MeshPass::Item {
  const GpuMesh* mesh;
  bool twoSided;
  Matrix4 model;
  Color color;
  GLuint texture;
  float depth;
};

MeshPass::MeshPass(TextureCache& textures) : textures_(textures), program_(std::make_unique<GlProgram>(kVertex, kFragment)) {
  for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Quad, MeshShape::Disc}) {
    auto gpu = std::make_unique<GpuMesh>();
    gpu->Upload(ShapeGeometry::Of(shape));
    shapes_.emplace(shape, std::move(gpu));
  }
}

MeshPass::~MeshPass() = default;

const GpuMesh& MeshPass::MeshFor(const MeshRenderer& renderer) {
  const MeshFilter* filter = renderer.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return *shapes_.at(renderer.shape);
  Editable& entry = editable_[filter->mesh.get()];
  // The map is keyed by address, and a new mesh can land where a dead one was. The weak pointer
  // tells them apart, and the buffers are then made afresh.
  if (entry.mesh.lock() != filter->mesh || !entry.gpu) {
    entry.mesh = filter->mesh;
    entry.gpu = std::make_unique<GpuMesh>();
  }
  // Flags and other editable meshes change their vertices every frame.
  entry.gpu->Upload(*filter->mesh);
  return *entry.gpu;
}

void MeshPass::Draw(const World& world, const ViewCamera& camera) {
  // Frees the buffers of meshes that no longer exist. This comes before any item takes a pointer
  // into editable_.
  std::erase_if(editable_, [](const auto& e) { return e.second.mesh.expired(); });
  std::vector<Item> solid, clear;
  for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    Color color = r->material ? r->material->color : r->color;
    // Below this alpha an item is skipped, and from 0.999 up it counts as solid; only what lies
    // between pays for sorting and blending.
    if (color.a <= 0.002f) continue;
    GLuint texture = textures_.Get(r->material ? r->material->texture : nullptr);
    // The simple shapes show their outside only, so an eye inside the archer's body sees out of
    // it; an editable mesh (a flag) is seen from both sides.
    bool twoSided = r->GetComponent<MeshFilter>() && r->GetComponent<MeshFilter>()->mesh;
    Item item{&MeshFor(*r), twoSided, Matrix4::LocalToWorld(r->transform()), color, texture, camera.DepthOf(r->transform().position())};
    (color.a >= 0.999f ? solid : clear).push_back(item);
  }
  AddSkeletons(world, camera, solid, clear);
  // Blending mixes with what is already there, so depth 9 has to be drawn before depth 3. Each
  // item has a single depth, taken at its position.
  std::sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  program_->Use();
  program_->Set("uView", camera.view());
  program_->Set("uViewProjection", camera.viewProjection());
  program_->Set("uLight", kLight);
  program_->Set("uEye", camera.position);
  program_->Set("uFar", camera.farPlane);
  // Texture unit 0, the one DrawItem binds to.
  program_->Set("uTexture", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (const Item& item : solid) DrawItem(item);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque background stays opaque: 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through items are still hidden by solid ones in front, but do not hide each other.
  glDepthMask(GL_FALSE);
  for (const Item& item : clear) DrawItem(item);
  // Depth writes go back on because glClear obeys the mask too; left off, a later depth clear
  // would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  drawn_ = static_cast<int>(solid.size() + clear.size());
}

void MeshPass::AddSkeletons(const World& world, const ViewCamera& camera, std::vector<Item>& solid,
                            std::vector<Item>& clear) {
  const GpuMesh* box = shapes_.at(MeshShape::Box).get();
  for (SkeletonRenderer* s : world.FindObjectsOfType<SkeletonRenderer>()) {
    if (s->color.a <= 0.002f) continue;
    for (const BoneBox& b : s->Boxes()) {
      // A bone's box is placed by its own centre, rotation and size alone, with no walk through
      // parents.
      Item item{box, false, Matrix4::TRS(b.centre, b.rotation, b.size), s->color, textures_.white(), camera.DepthOf(b.centre)};
      (s->color.a >= 0.999f ? solid : clear).push_back(item);
    }
  }
}

void MeshPass::DrawItem(const Item& item) {
  // Set for each item, since both kinds can follow one another in a list.
  if (item.twoSided)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
  program_->Set("uModel", item.model);
  program_->Set("uColor", item.color);
  Vector2 lo = item.mesh->boundsMin(), size = item.mesh->boundsSize();
  program_->Set("uUvFrame", lo.x, lo.y, 1.0f / size.x, 1.0f / size.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, item.texture);
  item.mesh->Draw();
}

}  // namespace engine
