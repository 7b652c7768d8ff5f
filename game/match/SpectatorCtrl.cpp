/*
 * Fills a stand with randomly chosen spectators once, at scene start, in curved rows or flat ones
 * depending on the angle. Each seat first draws whether it is taken, then SpawnHuman picks a
 * figure and material, and SetAnim varies its place and motion. All these draws come from one
 * shared generator, so adding, removing or reordering a draw changes every spectator after it.
 */
#include "game/match/SpectatorCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/VertexAnimationPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/SpectatorRandom.h"

namespace game {

const engine::FieldTable& SpectatorCtrl::Fields() {
  static const engine::FieldTable table = engine::FieldTable(InheritedFields())
                                              .Add("sizeX", &SpectatorCtrl::sizeX)
                                              .Add("sizeY", &SpectatorCtrl::sizeY)
                                              .Add("sizeZ", &SpectatorCtrl::sizeZ)
                                              .Add("peopleX", &SpectatorCtrl::peopleX)
                                              .Add("peopleZ", &SpectatorCtrl::peopleZ)
                                              .Add("rotAxis", &SpectatorCtrl::rotAxis)
                                              .Add("angle", &SpectatorCtrl::angle)
                                              .Add("angle_peopleX_min", &SpectatorCtrl::angle_peopleX_min)
                                              .Add("people_probability", &SpectatorCtrl::people_probability)
                                              .Add("spectatorPref", &SpectatorCtrl::spectatorPref)
                                              .Add("mats", &SpectatorCtrl::mats);
  return table;
}

using engine::Quaternion;
using engine::Vector3;

engine::Random& SpectatorCtrl::draws() { return world().Service<SpectatorRandom>().draws(); }

void SpectatorCtrl::Start() {
  // A stand with no seats per row is left as it is, placeholder included.
  if (peopleX == 0) return;
  // The placeholder stands in the scene before the crowd; taken first so a spectator is never hidden.
  engine::Transform* placeholder = transform().childCount() > 0 ? &transform().GetChild(0) : nullptr;
  if (angle > 10)
    SeatCurved();
  else
    SeatFlat();
  if (placeholder) placeholder->gameObject().SetActive(false);
}

float SpectatorCtrl::CurvedRowSeats(int row) const {
  // Rows widen towards the back without reaching peopleX: from 10 to 20 seats over 5 rows gives
  // 10, 12, 14, 16 and 18.
  return engine::Mathf::Lerp(static_cast<float>(angle_peopleX_min), static_cast<float>(peopleX),
                             static_cast<float>(row) / static_cast<float>(peopleZ));
}

void SpectatorCtrl::SeatCurved() {
  const float A = angle * engine::Mathf::Deg2Rad;
  for (int r = 0; r < peopleZ; ++r) {
    const float L = CurvedRowSeats(r);
    // The row length may be fractional: 12.4 gives seats 0 to 12, which is 13, the same as the
    // rounded-up count used for spacing.
    const int D = engine::Mathf::CeilToInt(L);
    // A lone seat would divide by zero in the angle below.
    if (D == 1) {
      engine::Log::Warningf("SpectatorCtrl \"{}\": curved row {} has a single seat, which has no angle to spread "
                            "over; the row stays empty (give the first row at least 2 seats)",
                            name(), r);
      continue;
    }
    const float radius = -sizeZ * (rotAxis + static_cast<float>(r));
    for (int s = 0; static_cast<float>(s) < L; ++s) {
      if (!SeatTaken()) continue;
      // Spreads the seats evenly over the arc, centred on minus 90 degrees. With a 90 degree arc
      // and 3 seats they fall at -135, -90 and -45 degrees.
      const float theta = A * static_cast<float>(s) / static_cast<float>(D - 1) - (A / 2 + engine::Mathf::PI / 2);
      const Vector3 local{radius * std::cos(theta), sizeY * static_cast<float>(r), rotAxis + radius * std::sin(theta)};
      // Every seat faces the stand's centre line.
      const Quaternion facing = Quaternion::LookRotation(Vector3(0, 0, rotAxis) - Vector3(local.x, 0, local.z));
      if (engine::GameObject* human = SpawnHuman(local, facing)) SetAnim(*human);
    }
  }
}

void SpectatorCtrl::SeatFlat() {
  for (int i = 0; i < peopleZ; ++i) {
    // The spacing below divides by peopleX - 1, so one seat would mean a division by zero.
    if (peopleX == 1) {
      engine::Log::Warningf("SpectatorCtrl \"{}\": flat row {} has a single seat, which has no width to spread "
                            "over; the row stays empty (give a flat stand at least 2 seats a row)",
                            name(), i);
      continue;
    }
    for (int j = 0; j < peopleX; ++j) {
      if (!SeatTaken()) continue;
      // Centres the row on the stand: a width of 10 with 5 seats gives x of -5, -2.5, 0, 2.5 and
      // 5.
      const Vector3 local{sizeX / static_cast<float>(peopleX - 1) * static_cast<float>(j) - sizeX / 2,
                          sizeY * static_cast<float>(i), sizeZ * static_cast<float>(i)};
      if (engine::GameObject* human = SpawnHuman(local, Quaternion::identity())) SetAnim(*human);
    }
  }
}

// people_probability is a percentage; at 100 every seat is taken.
bool SpectatorCtrl::SeatTaken() { return draws().Range(0.0f, 100.0f) <= people_probability; }

engine::GameObject* SpectatorCtrl::SpawnHuman(const Vector3& localPosition, const Quaternion& localRotation) {
  // Cutting off the fraction gives 0 to 14, so mats needs 15 entries. The same number picks the
  // figure: 0 to 7 keep figure 0, 8 to 11 draw again between 2 and 3, and 12 to 14 take figure 4.
  const int k = static_cast<int>(draws().Range(0.0f, 14.9999f));
  size_t figure = 0;
  if (k >= 12)
    figure = 4;
  else if (k >= 8)
    figure = 2 + static_cast<size_t>(engine::Mathf::RoundToInt(draws().Range(0.0f, 1.0f)));
  const std::shared_ptr<engine::ObjectTemplate>& pref = spectatorPref[figure];
  if (!pref) {
    engine::Log::Errorf("SpectatorCtrl \"{}\": no spectator figure {}; the seat stays empty", name(), figure);
    return nullptr;
  }
  engine::GameObject& human = world().Instantiate(*pref, &transform());
  human.transform().setLocalPosition(localPosition);
  human.transform().setLocalRotation(localRotation);
  // Inactive children are included, so each part of the figure gets the same material.
  for (engine::MeshRenderer* renderer : human.GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->material = mats[static_cast<size_t>(k)];
  return &human;
}

void SpectatorCtrl::SetAnim(engine::GameObject& human) {
  // Shifts the spectator up to 0.2 units along its own right axis, which breaks up the even
  // spacing in curved rows too.
  human.transform().Translate(Vector3::right() * draws().Range(-0.2f, 0.2f), engine::Space::Self);
  std::vector<engine::VertexAnimationPlayer*> players =
      human.GetComponentsInChildren<engine::VertexAnimationPlayer>(true);
  if (players.empty()) return;
  const auto animation =
      static_cast<int>(draws().Range(0.0f, static_cast<float>(players.front()->animationCount) - 0.0001f));
  const int frame = draws().Range(0, 50);
  const float speed = draws().Range(0.9f, 1.1f);
  // The values are drawn once and given to each player, so the parts of one figure move in step.
  for (engine::VertexAnimationPlayer* player : players) {
    player->defaultAnimation = animation;
    player->startFrame = frame;
    player->speed = speed;
    player->autoPlay = true;
    player->Play();
  }
}

}  // namespace game
