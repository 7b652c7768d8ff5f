#pragma once
// Two headsets in one room of an in-process room service, both in the online range
// "PlayGameMul", built here with the objects, templates and paths the match looks up. Player 1
// ("Alice") made the room and is its master; player 2 is "Bob". Shots are played the way the
// arrows report them: a hit on the shooter's own target, then the turn ended at once.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/FullBodyIK.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Device.h"
#include "engine/platform/OnlineGamesService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PersistentData.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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
    RegisterTemplates(world);
    world.scenes().Register("PlayGameMul", [](engine::World& w, engine::Scene&) { BuildRange(w); });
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
  // Both bows, once the rigs have made them, look at their own targets.
  void AimBows() {
    Run([&] {
      for (size_t p = 0; p < 2; ++p) {
        engine::GameObject& avatar = p == 0 ? *gm().Player01Avatar : *gm().Player02Avatar;
        AimBowAt(*avatar.transform().Find(layout::kBowHolderPath), layout::kTargetCentres[p]);
      }
    });
  }
  engine::Input& input() { return world.Service<engine::Input>(); }

 private:
  static engine::Text& Label(engine::World& w, const std::string& name, engine::Transform& parent) {
    return w.CreateObject(name, &parent).AddComponent<engine::Text>();
  }
  static engine::Transform& Path(engine::World& w, engine::Transform& root, const std::string& path) {
    engine::Transform* at = &root;
    size_t start = 0;
    while (start <= path.size()) {
      const size_t slash = path.find('/', start);
      const std::string name = path.substr(start, slash - start);
      engine::Transform* next = at->Find(name);
      at = next ? next : &w.CreateObject(name, at).transform();
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return *at;
  }

  static void RegisterTemplates(engine::World& world) {
    auto& resources = world.resources();
    for (int p = 1; p <= 2; ++p)
      resources.AddTemplate("Prefab/Player_Mul" + std::to_string(p), [](engine::GameObject& root) { BuildRig(root); });
    resources.AddTemplate("Prefab/WorldUICanvas_Mul", [](engine::GameObject& root) { BuildPanel(root); });
    for (const char* arrow : {"Prefab/Arrow_Mul", "Prefab/Arrow_Mul2"})
      resources.AddTemplate(arrow, [](engine::GameObject& root) { BuildArrow(root); });
    resources.AddTemplate("Prefab/Arrow_Quiver_Mul", [](engine::GameObject&) {});
    resources.AddTemplate("Prefab/RedBall", [](engine::GameObject&) {});
    resources.AddTemplate("Prefab/Mul/BOW1", [](engine::GameObject& root) { BuildBow(root); });
    resources.AddTemplate("Prefab/ShotPointCircle",
                          [](engine::GameObject& root) { root.AddComponent<engine::NetworkView>(); });
  }

  static void BuildArrow(engine::GameObject& root) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.setMass(0.02f);
    body.setUseGravity(false);
    root.AddComponent<engine::BoxCollider>().setSize(layout::kArrowSize);
    engine::GameObject& effect = root.world().CreateObject("Particle_Shot", &root.transform());
    effect.SetActive(false);
    auto& arrow = root.AddComponent<Arrow_Ctrl_Mul>();
    arrow.particle_Shot = &effect;
    arrow.trail_Arrow = &root.AddComponent<engine::TrailRenderer>();
  }

  // A bow whose sight looks from the bow holder straight at the own target's centre, for an
  // archer standing still at its shooting position.
  static void BuildBow(engine::GameObject& root) {
    engine::World& w = root.world();
    engine::Transform& aiming = Path(w, root.transform(), "AimingPoint");
    Path(w, aiming, "BowCam");
    Path(w, root.transform(), "Bone009/ARROW");
    w.CreateObject("ScopeCam", &root.transform()).AddComponent<ScopeCamCtrl_Mul>();
  }
  static void AimBowAt(engine::Transform& bowHolder, const engine::Vector3& target) {
    engine::Transform* aiming = bowHolder.Find("BOW/AimingPoint");
    aiming->setRotation(engine::Quaternion::LookRotation(target - aiming->position()));
  }

  static void BuildRig(engine::GameObject& root) {
    engine::World& w = root.world();
    engine::Transform& t = root.transform();
    Path(w, t, "Head/HeadIK/PelvisIK");
    engine::Transform& eye = Path(w, t, "Head/AimCanvas/EyeDisplay");
    eye.gameObject().AddComponent<Time_Ctrl_Mul>().text = &eye.gameObject().AddComponent<engine::Text>();
    eye.gameObject().AddComponent<WindDP_Ctrl_Mul>();
    Path(w, t, "Head/FadeCanvas");
    Path(w, t, "HandCenter/LeftHandIK");
    Path(w, t, "HandCenter/RightHandIK");
    Path(w, t, "BallPool");
    engine::Transform& controller = Path(w, t, "Controller/RayPoint");
    engine::GameObject& pointer = w.CreateObject("HeadControl", &t);
    engine::GameObject& gauge = w.CreateObject("Gauge", &t);
    root.AddComponent<engine::NetworkView>();
    auto& archer = root.AddComponent<Player_Ctrl_Mul>();
    archer.controllerObject = controller.parent();
    archer.gaugeImage = &gauge.AddComponent<engine::Image>();
    archer.gaugeAnim = &gauge.AddComponent<engine::Animator>();
    archer.fadeGroup = &w.CreateObject("FadeGroup", &t).AddComponent<engine::CanvasGroup>();
    archer.vrPointer = &w.CreateObject("Pointer", &t);
    archer.vrPointer->SetActive(false);
    archer.DisconnectCanvas = &w.CreateObject("DisconnectCanvas", &t);
    archer.Text_disconnectCount = &Label(w, "Text_disconnectCount", archer.DisconnectCanvas->transform());
    archer.DisconnectCanvas->SetActive(false);
    archer.ShootOffCanvas = &w.CreateObject("ShootOffCanvas", &t);
    archer.ShootOffCanvas->SetActive(false);
    archer.MenuCanvas = &w.CreateObject("MenuCanvas", &t);
    for (int i = 0; i < 3; ++i) archer.vrHandPointer.emplace_back(&w.CreateObject("HandPointer" + std::to_string(i), &t));
    for (int i = 0; i < 5; ++i) archer.text_Local.emplace_back(&Label(w, "Notice" + std::to_string(i), t));
    pointer.SetActive(true);
  }

  static void BuildPanel(engine::GameObject& root) {
    engine::World& w = engine::World::Current();
    engine::Transform& t = root.transform();
    for (const char* panel : {"StartUI", "EndUI"})
      for (const char* player : {"Text_Player01", "Text_Player02"}) {
        const std::string outer = std::string(player) + "_S";
        engine::Transform& s = Path(w, t, std::string(panel) + "/" + outer);
        s.gameObject().AddComponent<engine::Text>();
        Label(w, player, s);
      }
    engine::Transform& turn = Path(w, t, "TurnUI");
    turn.gameObject().AddComponent<engine::Animator>();
    root.AddComponent<engine::NetworkView>();
    root.AddComponent<engine::Animator>();
    auto& ui = root.AddComponent<WorldUI_Ctrl_Mul>();
    ui.start_UI = &Path(w, t, "StartUI").gameObject();
    ui.turn_UI = &turn.gameObject();
    for (size_t i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      ui.text_WLD[i] = &Label(w, "WLD" + n, t);
      ui.text_Player[i] = &Label(w, "TurnName" + n, turn);
      ui.player1_Score[i] = &Label(w, "P1Score" + n, t);
      ui.player2_Score[i] = &Label(w, "P2Score" + n, t);
      ui.player1_SetScore[i] = &Label(w, "P1Set" + n, t);
      ui.player2_SetScore[i] = &Label(w, "P2Set" + n, t);
      ui.turnArrowUI[i] = &w.CreateObject("TurnArrowUI" + n, &turn);
    }
    ui.turnArrow = &w.CreateObject("TurnArrow", &t);
    for (int i = 0; i < 6; ++i) ui.text_Local.emplace_back(&Label(w, "Word" + std::to_string(i), t));
    ui.ExitButton = &w.CreateObject("ExitButton", &t);
    ui.ExitButton->SetActive(false);
  }

  static void BuildRange(engine::World& w) {
    engine::GameObject& manager = w.CreateObject("GameManager_Mul");
    manager.AddComponent<engine::NetworkView>().viewID = layout::kGameManagerView;
    auto& gm = manager.AddComponent<GameManager_Mul>();
    engine::Transform& board = w.CreateObject("ScoreBoard").transform();
    for (size_t c = 0; c < 6; ++c) {
      gm.text_ScoreDisplay_Player_1[c] = &Label(w, "P1Cell" + std::to_string(c), board);
      gm.text_ScoreDisplay_Player_2[c] = &Label(w, "P2Cell" + std::to_string(c), board);
    }
    for (size_t i = 0; i < 2; ++i) gm.image_turn[i] = &w.CreateObject("TurnMark" + std::to_string(i), &board);
    for (size_t i = 0; i < 4; ++i) gm.turnArrow[i] = &w.CreateObject("TurnArrow" + std::to_string(i), &board);
    for (const char* name : {"infoBanner", "infoDisplay", "windBanner", "windDisplay", "Cams"}) w.CreateObject(name);
    gm.infoBanner = w.Find("infoBanner");
    gm.infoDisplay = w.Find("infoDisplay");
    gm.windBanner = w.Find("windBanner");
    gm.windDisplay = w.Find("windDisplay");
    gm.trans_Cams = w.Find("Cams");
    for (const char* heading : {"SetPts", "Wind", "Time"}) gm.text_Local.emplace_back(&Label(w, heading, board));
    engine::GameObject& clock = w.CreateObject("Clock", &board);
    gm.time_Ctrl[0] = &clock.AddComponent<Time_Ctrl_Mul>();
    gm.time_Ctrl[0]->text = &clock.AddComponent<engine::Text>();
    for (size_t i = 0; i < 3; ++i)
      gm.time_Ctrl[0]->lightImage[i] = &w.CreateObject("Light" + std::to_string(i), &clock.transform()).AddComponent<engine::Image>();

    engine::GameObject& stadium = w.CreateObject("Stadium_Another");
    for (const char* path : layout::kStadiumNames) Path(w, stadium.transform(), path).gameObject().AddComponent<engine::Text>();
    engine::GameObject& windBoard = Path(w, stadium.transform(), "WindDisplay").gameObject();
    windBoard.AddComponent<WindDP_Ctrl_Mul>().windText = &windBoard.AddComponent<engine::Text>();

    engine::GameObject& wind = w.CreateObject("WindManager");
    auto& windView = wind.AddComponent<engine::NetworkView>();
    windView.viewID = layout::kWindView;
    auto& windManager = wind.AddComponent<WindManager>();
    windView.observed = &windManager;
    windManager.timeDisplays.emplace_back(gm.time_Ctrl[0]);

    for (size_t p = 0; p < 2; ++p) BuildTarget(w, gm, p);
    BuildBounds(w);
    gm.controller = AvatarController();
    gm.Player01Avatar = &BuildAvatar(w, "Player01Avatar", 0);
    gm.Player02Avatar = &BuildAvatar(w, "Player02Avatar", 1);

    engine::GameObject& sounds = w.CreateObject("SoundManager_Mul");
    auto& s = sounds.AddComponent<SoundManager_Mul>();
    for (auto* source : {&s.audio_Win, &s.audio_Lose, &s.audio_Hit, &s.audio_Charge, &s.audio_UIOn})
      *source = &w.CreateObject("Audio", &sounds.transform()).AddComponent<engine::AudioSource>();
    w.CreateObject("EffectManager_Mul").AddComponent<EffectManager_Mul>();
  }

  static void BuildTarget(engine::World& w, GameManager_Mul& gm, size_t p) {
    engine::GameObject& target = w.CreateObject(layout::kTargetTags[p]);
    target.setTag(layout::kTargetTags[p]);
    target.transform().setPosition(layout::kTargetCentres[p]);
    target.AddComponent<engine::NetworkView>().viewID = layout::kTargetViews[p];
    auto& ctrl = target.AddComponent<Target_Ctrl_Mul>();
    ctrl.isMaster = p == 0;
    target.AddComponent<engine::BoxCollider>().setSize(layout::kTargetFace);
    for (int ring = 0; ring < Target_Ctrl_Mul::kRings; ++ring) {
      engine::GameObject& marker = w.CreateObject("Point" + std::to_string(ring), &target.transform());
      marker.transform().setPosition(layout::kTargetCentres[p] + engine::Vector3{0, layout::RingRadius(ring), 0});
      ctrl.pointGO[static_cast<size_t>(ring)] = &marker.transform();
    }
    gm.target_Ctrl[p] = &ctrl;
  }

  // The ground under the range and the volume an arrow may not leave.
  static void BuildBounds(engine::World& w) {
    engine::GameObject& ground = w.CreateObject("Ground");
    ground.setTag("Ground");
    ground.transform().setPosition(layout::kGroundCentre);
    ground.AddComponent<engine::BoxCollider>().setSize(layout::kGroundSize);
    engine::GameObject& outside = w.CreateObject("OutSide");
    outside.setTag("OutSide");
    outside.transform().setPosition(layout::kRangeCentre);
    auto& volume = outside.AddComponent<engine::BoxCollider>();
    volume.setSize(layout::kRangeSize);
    volume.setIsTrigger(true);
  }

  // The draw drives the gauge point "Position" from empty to full in two seconds.
  static std::shared_ptr<engine::AnimatorController> AvatarController() {
    auto controller = engine::AnimatorController::Create("Avatar");
    auto idle = engine::AnimationClip::Create("Idle", 0.5f, true);
    idle->AddCurve("Position", engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
    auto charge = engine::AnimationClip::Create("Charge", 2.0f, false);
    charge->AddCurve("Position", engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Linear(0, 0, 2.0f, 1));
    auto shot = engine::AnimationClip::Create("Shot", 0.5f, false);
    shot->AddCurve("Position", engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
    controller->AddState("Idle", idle);
    controller->AddState("Charge", charge);
    controller->AddState("Shot", shot);
    controller->SetNextOnEnd("Shot", "Idle");
    for (const char* state : {"Idle", "Charge", "Shot"}) controller->AddAnyStateTransition(state, state);
    controller->SetDefaultState("Idle");
    return controller;
  }

  static engine::GameObject& BuildAvatar(engine::World& w, const std::string& name, size_t p) {
    engine::GameObject& avatar = w.CreateObject(name);
    avatar.transform().setPosition(layout::kAvatarPositions[p]);
    avatar.AddComponent<engine::Animator>();
    // The solver's switching is under test here, not its poses (engine/anim has those): with the
    // few bones this avatar has it binds nothing and leaves the pose alone.
    avatar.AddComponent<engine::FullBodyIK>();
    Path(w, avatar.transform(), "Position");
    for (const char* focus : {"Focus_LeftIK", "Focus_RightIK"}) {
      engine::Transform& point = Path(w, avatar.transform(), std::string(layout::kHeadBonePath) + "/" + focus);
      point.setLocalPosition({focus[6] == 'L' ? -0.25f : 0.25f, -0.2f, 0.4f});
    }
    engine::Transform& bowHolder = Path(w, avatar.transform(), layout::kBowHolderPath);
    bowHolder.setPosition(layout::kBowPositions[p]);
    engine::Transform& belt = Path(w, avatar.transform(), std::string(layout::kSpinePath) + "/QuiverBelt");
    belt.gameObject().AddComponent<engine::NetworkView>().viewID = layout::kQuiverViews[p];
    belt.gameObject().AddComponent<Quiver_Ctrl_Mul>().trans_Reload = &belt;
    return avatar;
  }
};

}  // namespace game::testing
