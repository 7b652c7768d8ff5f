/*
 * Describes the render components to the scene system: which fields each one exposes by name, and
 * under which name each class is registered. Each table starts from the inherited fields, is built
 * on the first call and is shared afterwards. The trail's per-frame sampling lives here too.
 */
#include "engine/core/SceneClasses.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// A specialisation must be declared before any use that would instantiate the template, so it
// stands ahead of the field tables. A new shape needs a pair here and a larger array size.
template <>
struct EnumNames<MeshShape> {
  static constexpr std::array<std::pair<MeshShape, const char*>, 5> values{{{MeshShape::Box, "Box"},
                                                                           {MeshShape::Cylinder, "Cylinder"},
                                                                           {MeshShape::Sphere, "Sphere"},
                                                                           {MeshShape::Quad, "Quad"},
                                                                           {MeshShape::Disc, "Disc"}}};
};

const FieldTable& MeshRenderer::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("shape", &MeshRenderer::shape)
                                      .Add("material", &MeshRenderer::material)
                                      .Add("color", &MeshRenderer::color);
  return table;
}

const FieldTable& MeshFilter::Fields() {
  static const FieldTable table = FieldTable(InheritedFields()).Add("mesh", &MeshFilter::mesh);
  return table;
}

const FieldTable& SpriteRenderer::Fields() {
  static const FieldTable table =
      FieldTable(InheritedFields()).Add("sprite", &SpriteRenderer::sprite).Add("color", &SpriteRenderer::color);
  return table;
}

const FieldTable& TrailRenderer::Fields() {
  static const FieldTable table = FieldTable(InheritedFields())
                                      .Add("time", &TrailRenderer::time)
                                      .Add("width", &TrailRenderer::width)
                                      .Add("color", &TrailRenderer::color);
  return table;
}

// Adds a point every call, moving or not, then drops those older than `time`. Points are in time
// order, so the loop can stop at the first one young enough: with time 0.5 and now 10, a point
// from 9.4 goes and one from 9.6 stays.
void TrailRenderer::LateUpdate() {
  // Qualified because the field `time` hides the inherited function of that name.
  float now = Component::time().time();
  points_.push_back({transform().position(), now});
  while (!points_.empty() && now - points_.front().at > time) points_.pop_front();
}

void AddRenderClasses(SceneClasses& classes) {
  classes.Add<MeshFilter>("MeshFilter");
  classes.Add<MeshRenderer>("MeshRenderer");
  classes.Add<SpriteRenderer>("SpriteRenderer");
  classes.Add<TrailRenderer>("TrailRenderer");
}

}  // namespace engine
