#pragma once
// Two headsets in one room of an in-process room service, both in the online range
// "PlayGameMul" as its scene files build it, the way the lobby loads it. Player 1
// ("Alice") made the room and is its master; player 2 is "Bob". Shots are played the way the
// arrows report them: a hit on the shooter's own target, then the turn ended at once.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/OnlineGamesService.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/content/Content.h"
#include "game/content/RangeTemplates.h"
#include "game/frontend/GameDataCtrl.h"
#include "game/frontend/LocalizingManager.h"
#include "game/match/WindManager.h"
#include "game/online_match/Arrow_Ctrl_Mul.h"
#include "game/online_match/EffectManager_Mul.h"
#include "game/online_match/GameManager_Mul.h"
#include "game/online_match/Player_Ctrl_Mul.h"
#include "game/online_match/Quiver_Ctrl_Mul.h"
#include "game/online_match/ScopeCamCtrl_Mul.h"
#include "game/online_match/SoundManager_Mul.h"
#include "game/online_match/Target_Ctrl_Mul.h"
#include "game/online_match/Time_Ctrl_Mul.h"
#include "game/online_match/WindDP_Ctrl_Mul.h"
#include "game/online_match/WorldUI_Ctrl_Mul.h"
#include "tests/game/online_match/OnlineRangeLayout.h"
#include "tests/support/LoopbackRoom.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

class OnlineHeadset {
  testsupport::TempFolder data_;

 public:
  OnlineHeadset(const std::string& player, const std::shared_ptr<engine::LoopbackService>& service,
                engine::SystemLanguage language = engine::SystemLanguage::English)
      : world(player) {
    engine::World::Scope scope(world);
    world.Service<engine::PersistentData>().SetOverride(data_.path());
    auto& games = world.Service<engine::OnlineGamesService>();
    games.SetAccount(true, player);
    games.SetSignedIn(true);
    testsupport::ClientOn(world, service, player);
    engine::GameObject& state = world.CreateObject("GameDataCtrl");
    world.DontDestroyOnLoad(state);
    GameDataCtrl& data = state.AddComponent<GameDataCtrl>();
    data.name_P1 = "Alice";
    data.name_P2 = "Bob";
    data.isReceipt_P1 = data.isReceipt_P2 = true;
    world.Service<engine::Device>().SetSystemLanguage(language);
    content::AddRangeLayers(world);
    content::AddRangeAssets(world);
    world.scenes().Register("PlayGameMul", content::FileScene(world, "PlayGameMul"));
    for (const char* name : {"Loading", "Lobby"}) world.scenes().Register(name, [](engine::World&, engine::Scene&) {});
  }

  engine::World world;

  template <class T>
  T& Get() {
    engine::World::Scope scope(world);
    T* found = T::Instance().get();
    if (!found) throw std::runtime_error("this headset has no such component");
    return *found;
  }
  GameManager_Mul& gm() { return Get<GameManager_Mul>(); }
  WorldUI_Ctrl_Mul& ui() { return Get<WorldUI_Ctrl_Mul>(); }
  bool hasUI() {
    engine::World::Scope scope(world);
    return WorldUI_Ctrl_Mul::Instance().get() != nullptr;
  }
  engine::NetworkSession& session() { return world.Service<engine::NetworkSession>(); }
  std::string scene() { return world.scenes().GetActiveScene().name(); }
  std::string result() { return ui().text_WLD[0] ? ui().text_WLD[0]->text() : ""; }
  int achievement(const std::string& name) {
    return world.Service<engine::OnlineGamesService>().achievementSteps(
        world.Service<engine::BuildConfig>().settings.achievementIds.at(name));
  }
  void Run(const std::function<void()>& f) {
    engine::World::Scope scope(world);
    f();
  }
  // Both bows, once the rigs have made them, look at their own targets. The body solver moves
  // the bow hands as it poses the arms, so a shot aims again just before its release.
  void AimBows() {
    Run([&] {
      for (size_t p = 0; p < 2; ++p) {
        engine::GameObject& avatar = p == 0 ? *gm().Player01Avatar : *gm().Player02Avatar;
        AimBowAt(*avatar.transform().Find(layout::kBowHolderPath), layout::TargetCentre(world, p));
      }
    });
  }
  engine::Input& input() { return world.Service<engine::Input>(); }

 private:
  static void AimBowAt(engine::Transform& bowHolder, const engine::Vector3& target) {
    engine::Transform* aiming = bowHolder.Find("BOW/AimingPoint");
    aiming->setRotation(engine::Quaternion::LookRotation(target - aiming->position()));
  }
};

}  // namespace game::testing
