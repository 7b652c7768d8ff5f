#pragma once
// The range "PlayGame" with the game's real content, in a world of its own, on a data folder of its
// own, stepped frame by frame. The player is driven the way a person with a headset drives it: the
// trigger through Input, the head and the controller through the headset rig. Arrows and wind can
// also be set up straight on the match controller, for tests of the flight and the targets alone.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/TrackedRig.h"
#include "engine/ui/Selectable.h"
#include "game/content/Content.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/WorldUICtrl2.h"
#include "tests/support/Stepping.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

inline constexpr float kFrame = 0.02f;
inline constexpr float kDegToRad = 0.017453292f;

struct RangeOptions {
  std::optional<int> stage = 0;  // nullopt: the range started straight, without the app-wide state
  uint64_t seed = 1;
};

class Range {
  testsupport::TempFolder data_;  // made before the world uses it, removed after the world is gone

 public:
  explicit Range(RangeOptions options = {}) {
    world.Service<engine::PersistentData>().SetOverride(data_.path());
    world.Service<engine::Random>().Seed(options.seed);
    content::Install(world);
    if (options.stage) {
      engine::GameObject& holder = world.CreateObject("GameDataCtrl");
      holder.AddComponent<GameDataCtrl>().SetLevel(*options.stage);
    }
    world.scenes().LoadScene("PlayGame");
    Step();
  }

  engine::World world;

  GameManager& gm() const { return *GameManager::instance(); }
  Player_Ctrl& player() const { return *Player_Ctrl::instance(); }
  CPU_Ctrl& cpu() const { return *CPU_Ctrl::instance(); }
  WorldUICtrl2& ui() const { return *WorldUICtrl2::instance(); }
  engine::Input& input() { return world.Service<engine::Input>(); }
  engine::HeadsetRig& headset() { return world.Service<engine::HeadsetRig>(); }

  void Step(int frames = 1, float frameSeconds = kFrame) { testsupport::StepFrames(world, frames, frameSeconds); }
  void StepSeconds(float seconds, float frameSeconds = kFrame) { testsupport::StepSeconds(world, seconds, frameSeconds); }
  // Frames taken until `done` holds after a frame, or -1 when it never did within `maxFrames`.
  int StepUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds = kFrame) {
    return testsupport::StepUntil(world, done, maxFrames, frameSeconds);
  }

  // The start panel's button, as the pointer clicks it.
  void ClickStart() {
    engine::Transform* start = world.Find("WorldUI")->transform().Find("StartUI/Button_Start");
    start->gameObject().GetComponent<engine::Button>()->Click();
  }
  // Clicks start and waits until both shooters are in play and the player may act.
  bool StartMatch() {
    ClickStart();
    return StepUntil([&] { return gm().isPlayGame && player().isPlay() && gm().unitBase[1]->isPlay(); }, 300) > 0;
  }

  void PressTrigger() { input().Press(); }
  void ReleaseTrigger() { input().Release(); }
  void PoseController(engine::Vector3 rigLocal, engine::Quaternion rotation = engine::Quaternion::identity()) {
    headset().SetControllerPose(rigLocal, rotation);
  }
  void PoseHead(engine::Quaternion rotation) { headset().SetHeadPose(engine::Vector3::zero(), rotation); }
  // Where the range's rig says its quiver is and its controller rests.
  void ReachToQuiver() { PoseController(headset().sceneRig()->CatchPointInRig()); }
  void RaiseBow(engine::Quaternion rotation = engine::Quaternion::identity()) {
    PoseController(headset().sceneRig()->controllerRest(), rotation);
  }

  // A wind of this force blowing towards `dirDegrees`, with the components the match derives from it.
  void SetWind(float force, float dirDegrees) {
    gm().windForce = force;
    gm().windDir = dirDegrees;
    gm().windSin = std::sin(-dirDegrees * kDegToRad);
    gm().windCos = std::cos(dirDegrees * kDegToRad);
  }

  std::vector<ArrowCtrl*> Arrows() const { return world.FindObjectsOfType<ArrowCtrl>(true); }
  // Puts the shooter in play and asks the match controller for an arrow from `from` to `to`; the
  // new arrow, or null when the launch was refused.
  ArrowCtrl* Launch(int shooter, engine::Vector3 from, engine::Vector3 to, float force = 1.0f) {
    gm().unitBase[static_cast<size_t>(shooter)]->SetPlay(true);
    std::vector<ArrowCtrl*> before = Arrows();
    engine::Transform& spawn = world.CreateObject("SpawnPoint").transform();
    spawn.setPosition(from);
    spawn.setRotation(engine::Quaternion::LookRotation(to - from));
    bool launched = gm().ShotArrow(spawn, to, force, shooter);
    world.Destroy(spawn.gameObject());
    for (ArrowCtrl* arrow : Arrows())
      if (std::find(before.begin(), before.end(), arrow) == before.end()) return launched ? arrow : nullptr;
    return nullptr;
  }
  // Root objects of the range named `name`, such as the hit marks "XShape(Clone)".
  int CountRoots(const std::string& name) {
    auto roots = world.scenes().GetActiveScene().GetRootGameObjects();
    return static_cast<int>(
        std::count_if(roots.begin(), roots.end(), [&](engine::GameObject* o) { return o->name() == name; }));
  }

  // Reaches to the quiver, pulls the trigger there and raises the bow with the arrow nocked.
  bool TakeArrow() {
    ReachToQuiver();
    Step();
    PressTrigger();
    Step();
    RaiseBow();
    return player().isHold;
  }
  // Holds the drawn bow until the gauge has flashed full and the shot clock allows a shot.
  bool DrawFull() { return StepUntil([&] { return player().isOnceTwinkle && gm().currentTime > 1.0f; }, 400) > 0; }

 private:
  engine::World::Scope scope_{world};
};

}  // namespace game::testing
