/*
 * Builds the parts of the range that are computed instead of written out in the scene file.
 * AddRangeGenerators registers both functions by name, and a scene's call then brings its
 * parameters and its place in the scene. TargetRings hangs the face's discs and measuring points
 * on the target, while ComputerArchers copies one template per stage and sets what the copies
 * shoot at in a second step, after the build.
 */
#include "game/content/RangeGenerators.h"

#include <string>

#include "engine/core/SceneClasses.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ContentKit.h"
#include "game/match/CPU_Ctrl.h"

namespace game::content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::GeneratorCall;
using engine::Vector3;

// Two rings of each colour from the outside in: white, black, blue, red, gold.
constexpr Color kRingColours[] = {{1, 1, 1}, {0.05f, 0.05f, 0.05f}, {0.1f, 0.4f, 0.9f}, {0.9f, 0.1f, 0.1f}, {1, 0.85f, 0.1f}};
// Tied to the five colours at two rings each: an eleventh ring would index past the table, and its
// radius would be 0.
constexpr int kRings = 10;

void TargetRings(const GeneratorCall& call) {
  GameObject* target = Holder(call, "rings are");
  if (!target) return;
  engine::World& world = call.world();
  // Each ring lies a little further in front of the face than the one around it, so it is seen.
  for (int j = 1; j <= kRings; ++j) {
    GameObject& ring = world.CreateObject("Ring" + std::to_string(j), &target->transform());
    ring.transform().setLocalPosition({0, 0, -0.001f * static_cast<float>(j)});
    const float r = RingRadius(j);
    ring.transform().setLocalScale({2 * r, 2 * r, 1});
    auto& look = ring.AddComponent<engine::MeshRenderer>();
    look.shape = engine::MeshShape::Disc;
    // Integer division pairs the rings: 1 and 2 give 0, white, and 9 and 10 give 4, gold.
    look.color = kRingColours[(j - 1) / 2];
  }
  for (int j = 0; j <= kRings; ++j) {
    // Point0 has no ring of its own, so it takes 0.61 + 0.061 = 0.671.
    const float r = j == 0 ? RingRadius(1) + RingRadius(10) : RingRadius(j);
    world.CreateObject("Point" + std::to_string(j), &target->transform()).transform().setLocalPosition({r, 0, 0});
  }
}

void ComputerArchers(const GeneratorCall& call) {
  const auto path = call.Param<std::string>("template");
  const auto stages = call.Param<int32_t>("stages");
  const auto position = call.Param<Vector3>("position");
  if (!call.reader().resources().Has<engine::ObjectTemplate>(path)) {
    call.reader().Fault(call.pointer() + "/template", "no template at \"" + path + "\"");
    return;
  }
  auto archer = call.reader().resources().Load<engine::ObjectTemplate>(path);
  std::vector<engine::Handle<CPU_Ctrl>> made;
  for (int stage = 0; stage < stages; ++stage) {
    GameObject& cpu = call.world().Instantiate(*archer, call.parent());
    cpu.setName("CPU_Stage" + std::to_string(stage));
    cpu.transform().setLocalPosition(position);
    call.Made(cpu);
    made.emplace_back(cpu.GetComponent<CPU_Ctrl>());
  }
  // The callback holds its own copy of the handles, since the local list ends with this function;
  // empty handles are skipped.
  call.AfterBuild([made](const GeneratorCall& later) {
    auto target = later.Param<engine::Handle<engine::Transform>>("target");
    for (const auto& cpu : made)
      if (cpu) cpu->trans_Target = target;
  });
}

}  // namespace

void AddRangeGenerators(engine::SceneClasses& classes) {
  classes.AddGenerator("TargetRings", TargetRings);
  classes.AddGenerator("ComputerArchers", ComputerArchers);
}

}  // namespace game::content
