/*
 * Bends flag meshes by rewriting their vertices on each update that has a viewer. Start may vary
 * the wave settings per flag and empties the stored rest shapes; Update stores a mesh's rest shape
 * when it first meets it and from then on computes each frame from that copy through Wave.
 * Settings and rest shapes share the flag's index in FlagObj.
 */
#include "game/services/CsFlagWave.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/VideoOutput.h"
#include "engine/render/MeshFilter.h"
#include "game/frontend/FirstRegistered.h"

namespace game {

const engine::FieldTable& CsFlagWave::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("FlagObj", &CsFlagWave::FlagObj)
                                              .Add("windRots", &CsFlagWave::windRots)
                                              .Add("speed", &CsFlagWave::speed)
                                              .Add("globalScale", &CsFlagWave::globalScale)
                                              .Add("randomize", &CsFlagWave::randomize)
                                              .Add("scaleX", &CsFlagWave::scaleX)
                                              .Add("scaleY", &CsFlagWave::scaleY)
                                              .Add("scaleZ", &CsFlagWave::scaleZ)
                                              .Add("waveX", &CsFlagWave::waveX)
                                              .Add("waveY", &CsFlagWave::waveY)
                                              .Add("waveZ", &CsFlagWave::waveZ);
  return table;
}

engine::Handle<CsFlagWave>& CsFlagWave::instance() { return RegisteredInstance<CsFlagWave>(); }

CsFlagWave::CsFlagWave() {
  speed.fill(10.0f);
  globalScale.fill(20);
}

void CsFlagWave::Awake() { RegisterFirst(instance(), *this); }

void CsFlagWave::Start() {
  if (randomize) {
    auto& random = world().Service<engine::Random>();
    for (size_t i = 0; i < kMaxFlags; ++i) {
      // Takes away at most half, so a scale of 20 stays at 10 or more.
      globalScale[i] -= random.Range(0, globalScale[i] / 2);
      // Shifts the speed by up to a quarter either way: 10 ends between 7.5 and 12.5.
      speed[i] += random.Range(-0.25f * speed[i], 0.25f * speed[i]);
    }
  }
  for (auto& base : baseVertices_) base.clear();
}

engine::Vector3 CsFlagWave::Wave(const engine::Vector3& v, float t, size_t i) const {
  auto g = static_cast<float>(globalScale[i]);
  // Points with equal x + y + z move together. With scale 20 and t = 0, the vertex (0.05, 0, 0)
  // has phase 1 and w of about 0.84, so the default scaleZ of 0.02 moves it about 0.017 along z.
  float w = std::sin(t * speed[i] + g * v.x + g * v.y + g * v.z);
  return {v.x + (waveX ? w * scaleX : 0), v.y + (waveY ? w * scaleY : 0), v.z + (waveZ ? w * scaleZ : 0)};
}

void CsFlagWave::Update() {
  // A wave only shows in a picture: without anyone looking the flags keep their shape.
  if (gameObject().isStatic() || !world().Service<engine::VideoOutput>().picturesWanted) return;
  float t = time().time();
  // The per-flag arrays have kMaxFlags slots, so flags after the tenth keep still.
  for (size_t i = 0; i < FlagObj.size() && i < kMaxFlags; ++i) {
    if (!FlagObj[i]) continue;
    auto* filter = FlagObj[i]->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) continue;
    engine::Mesh& mesh = *filter->mesh;
    // Waving the mesh's current vertices instead would add each frame's offset to the last and let
    // the flag drift out of shape.
    if (baseVertices_[i].empty()) baseVertices_[i] = mesh.vertices;
    const auto& base = baseVertices_[i];
    mesh.vertices.resize(base.size());
    for (size_t k = 0; k < base.size(); ++k) mesh.vertices[k] = Wave(base[k], t, i);
    // The normals still belong to the previous shape until they are rebuilt from the moved
    // vertices.
    mesh.RecalculateNormals();
  }
}

void CsFlagWave::SetWindRots(engine::Quaternion Q) {
  for (auto& t : windRots)
    if (t) t->setLocalRotation(Q);
}

}  // namespace game
