// The single-play range "PlayGame": two targets down range, the player's rig at the shooting
// line, one computer archer per stage beside it, the panel board, the score boards, the clocks,
// the wind display and flag, and the ground, walls and out-of-range volume that end every miss.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/TrackedRig.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/BowTemplates.h"
#include "game/content/ContentKit.h"
#include "game/content/RangeBoard.h"
#include "game/content/RangeDisplays.h"
#include "game/content/RangeLayout.h"
#include "game/content/RangeLook.h"
#include "game/content/RangeTemplates.h"
#include "game/content/Scenes.h"
#include "game/content/SceneBindings.h"
#include "game/content/Widgets.h"
#include "game/frontend/CallBackMathodManager.h"
#include "game/frontend/CamFadeCtrl.h"
#include "game/frontend/FadeManager.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/SoundManager.h"
#include "game/match/TargetCtrl.h"
#include "game/match/TimeCountCtrl.h"
#include "game/match/WindDisplayCtrl.h"
#include "game/match/WorldUICtrl2.h"
#include "game/services/CsFlagWave.h"

namespace game::content {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A veil's size, enough to cover the view just before the eyes; the pause button's place beside
// the board's menu button, in the board's units.
constexpr Vector2 kVeilSize{300, 300};
constexpr Vector2 kPauseButtonOnBoard{222, 235};

struct Builder {
  engine::World& world;
  engine::Resources& res = world.resources();

  GameObject& Make(std::string name, Transform* parent = nullptr, Vector3 local = {}) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.transform().setLocalPosition(local);
    return go;
  }
  Handle<engine::AudioSource> Source(std::string name, Transform* parent, const char* clip) {
    auto& source = Make(std::move(name), parent).AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(res.Load<engine::AudioClip>(std::string("Sounds/Range/") + clip));
    return &source;
  }

  // ---- the range itself ----------------------------------------------------------------------

  void Surroundings() {
    StaticBox(world, "Ground", "Ground", range::kGroundCentre, range::kGroundSize, {0.35f, 0.55f, 0.3f});
    StaticBox(world, "BackWall", "Map", range::kBackWallCentre, range::kBackWallSize, {0.5f, 0.45f, 0.4f});
    float halfWidth = range::kGroundSize.x / 2;
    for (float side : {-1.0f, 1.0f})
      StaticBox(world, side < 0 ? "LeftWall" : "RightWall", "Map", {side * halfWidth, 10, range::kGroundCentre.z},
                {1, 20, range::kGroundSize.z}, {0.5f, 0.45f, 0.4f});
    GameObject& outside = Make("OutSide");
    outside.setTag("OutSide");
    outside.setLayer(kTriggerLayer);
    outside.transform().setPosition(range::kOutsideCentre);
    auto& volume = outside.AddComponent<engine::BoxCollider>();
    volume.setSize(range::kOutsideSize);
    volume.setIsTrigger(true);
  }

  Handle<TargetCtrl> Target(std::string name, Vector3 centre) {
    GameObject& target = Make(name);
    target.setTag("Target");
    // The object sits on the face itself, so that the distance of a hit in the face from the
    // object is its distance from the centre; the boss lies behind it.
    target.transform().setPosition(centre);
    Vector3 boss{range::kBossSide, range::kBossSide, range::kBossDepth};
    auto& collider = target.AddComponent<engine::BoxCollider>();
    collider.setSize(boss);
    collider.setCenter({0, 0, range::kBossDepth / 2});
    Look(target, engine::MeshShape::Box, {0.8f, 0.75f, 0.6f}, boss, {0, 0, range::kBossDepth / 2});
    // The face and its rings, drawn on the boss's front.
    const Color rings[] = {{1, 1, 1}, {0.05f, 0.05f, 0.05f}, {0.1f, 0.4f, 0.9f}, {0.9f, 0.1f, 0.1f}, {1, 0.85f, 0.1f}};
    for (int j = 1; j <= 10; ++j) {
      GameObject& ring = Make("Ring" + std::to_string(j), &target.transform(),
                              {0, 0, -0.001f * static_cast<float>(j)});
      float r = range::RingRadius(j);
      ring.transform().setLocalScale({2 * r, 2 * r, 1});
      auto& look = ring.AddComponent<engine::MeshRenderer>();
      look.shape = engine::MeshShape::Disc;
      look.color = rings[(j - 1) / 2];
    }
    auto& ctrl = target.AddComponent<TargetCtrl>();
    for (int j = 0; j <= 10; ++j) {
      float r = j == 0 ? range::RingRadius(1) + 0.061f : range::RingRadius(j);
      ctrl.pointGO[static_cast<size_t>(j)] = &Make("Point" + std::to_string(j), &target.transform(), {r, 0, 0}).transform();
    }
    ctrl.XShape = res.Load<engine::ObjectTemplate>("Prefab/XShape");
    GameObject& effect = Make("HitEffect", &target.transform());
    effect.SetActive(false);
    ctrl.particle = &effect;
    auto& circle = Make("ShotPointCircle", &target.transform()).AddComponent<engine::SpriteRenderer>();
    circle.sprite = PlainSprite("ShotPointCircle", {1, 1, 1, 0.8f});
    circle.SetEnabled(false);
    ctrl.shotPointCircle = &circle;
    // The stand under the boss is part of the surroundings.
    StaticBox(world, name + "_Stand", "Map", {centre.x, (centre.y - range::kBossSide / 2) / 2, centre.z + 0.3f},
              {0.2f, centre.y - range::kBossSide / 2, 0.2f}, {0.4f, 0.3f, 0.2f});
    return &ctrl;
  }

  // ---- the player's rig ----------------------------------------------------------------------

  Handle<Player_Ctrl> PlayerRig(GameManager& gm) {
    GameObject& rig = Make("Player");
    rig.transform().setPosition(range::kRigStart);
    Transform& head = Make("Head", &rig.transform()).transform();
    head.gameObject().setTag("MainCamera");
    // The body carries the arms, so the bow in the hand goes with it when the match hides the
    // body for the view's travel down range. It stands at the rig's own place, so the hand's pose
    // is the same in the body as in the rig.
    GameObject& body = Make("Body", &rig.transform());
    Look(body, engine::MeshShape::Cylinder, {0.3f, 0.4f, 0.6f}, {0.4f, 1.3f, 0.3f}, {0, -0.85f, 0});
    Transform& controller = Make("Controller", &body.transform(), range::kControllerRest).transform();
    Transform& rayPoint = Make("RayPoint", &controller).transform();
    Make("Point", &rayPoint, {0, 0, 1});
    Transform& bowHolder = Make("BowHolder", &controller).transform();
    Transform& arrowHand = Make("ArrowHand", &controller, {0, 0, 0.1f}).transform();

    auto& anim = body.AddComponent<engine::Animator>();
    GameObject& gauge = Make("Gauge", &body.transform(), range::kGaugeFromEye);
    Transform& chargeForce = Make("ChargeForce", &gauge.transform()).transform();
    auto& gaugeAnim = gauge.AddComponent<engine::Animator>();
    gaugeAnim.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/Gauge"));
    engine::Image& gaugeImage = Gauge(gauge);

    GameObject& overlay = ScopeOverlay(rig.transform());
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    group.setAlpha(0);

    GameObject& quiver = Make("QuiverBelt", &rig.transform(), range::kQuiverOffset);
    Look(quiver, engine::MeshShape::Cylinder, {0.45f, 0.3f, 0.15f}, {0.12f, 0.5f, 0.12f});
    gm.QuiverBelt = &quiver;
    gm.reloadTr = &Make("ReloadPoint", &quiver.transform(), {0, 0.3f, 0}).transform();
    gm.catchArrowTr = &Make("CatchPoint", &quiver.transform(), range::kCatchOffset).transform();

    auto& player = rig.AddComponent<Player_Ctrl>();
    player.head = &head;
    player.controllerObject = &controller;
    player.trans_Bow = &bowHolder;
    player.trans_Arrow = &arrowHand;
    player.anim = &anim;
    player.gaugeAnim = &gaugeAnim;
    player.chargeForce = &chargeForce;
    player.gaugeImage = &gaugeImage;
    player.fadeGroup = &group;
    for (Transform* label : overlay.transform().children())
      player.blackLabel.emplace_back(label->gameObject().GetComponent<engine::Image>());
    player.ballPool = &Make("BallPool").transform();

    auto& tracked = rig.AddComponent<engine::TrackedRig>();
    tracked.head = &head;
    tracked.controller = &controller;
    tracked.catchPoint = gm.catchArrowTr;
    return &player;
  }

  // A bar below the line of sight that fills as the bow is drawn and blinks once it is full; it
  // is nearer than the scope overlay, so the overlay never darkens it.
  engine::Image& Gauge(GameObject& gauge) {
    gauge.transform().setLocalScale(Vector3::one() * 0.1f);
    gauge.AddComponent<engine::Canvas>();
    Transform& t = gauge.transform();
    Picture(world, "Glow", t, {}, {270, 38}, {1, 0.95f, 0.6f, 0.8f}).gameObject().SetActive(false);
    Picture(world, "Back", t, {}, {260, 28}, {0, 0, 0, 0.6f});
    engine::Image& fill = Picture(world, "GaugeImage", t, {}, {250, 18}, look::kGold);
    fill.setType(engine::ImageType::Filled);
    fill.setFillMethod(engine::FillMethod::Horizontal);
    return fill;
  }

  // The scope overlay: dark bands all round a clear window where the sight looks through. The
  // archer hangs it before the eyes turned half round, facing them, so its left is the eye's right.
  GameObject& ScopeOverlay(Transform& rig) {
    GameObject& overlay = CanvasAt(world, "ScopeOverlay", {0, 0, 1}, engine::Quaternion::Euler(0, 180, 0), 0.01f, &rig);
    const Color unseen{0, 0, 0, 0};
    Transform& t = overlay.transform();
    Picture(world, "Label_Right", t, {-110, 0}, {180, 400}, unseen);
    Picture(world, "Label_Left", t, {110, 0}, {180, 400}, unseen);
    Picture(world, "Label_Top", t, {0, 107}, {40, 186}, unseen);
    Picture(world, "Label_Bottom", t, {0, -107}, {40, 186}, unseen);
    return overlay;
  }

  // The fades are pictures just before the eyes, over everything else the head sees.
  void BeforeTheEyes(GameObject& veil, Transform& head, int order) {
    veil.transform().SetParent(&head, false);
    veil.transform().setLocalPosition({0, 0, 0.3f});
    veil.GetComponent<engine::Canvas>()->setSortingOrder(order);
  }

  // ---- the computer archers, one a stage -----------------------------------------------------

  void CpuArchers(GameManager& gm, Transform& target) {
    for (int stage = 0; stage <= 4; ++stage) {
      GameObject& cpu = Make("CPU_Stage" + std::to_string(stage));
      cpu.transform().setPosition(range::kCpuStand);
      // Standing on the ground: a body, a head, and the bow held up before it.
      Look(cpu, engine::MeshShape::Cylinder, {0.6f, 0.3f, 0.3f}, {0.4f, 1.45f, 0.3f}, {0, 0.72f, 0});
      Look(cpu, engine::MeshShape::Sphere, {0.85f, 0.7f, 0.6f}, {0.24f, 0.26f, 0.24f}, {0, 1.6f, 0});
      auto& body = cpu.AddComponent<engine::Animator>();
      body.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/CpuArcher"));
      GameObject& bow = Make("Bow", &cpu.transform(), range::kCpuBowOffset);
      BowModel(bow, {0.35f, 0.2f, 0.1f}, 1.2f);
      auto& bowAnim = bow.AddComponent<engine::Animator>();
      GameObject& held = Make("Arrow", &bow.transform(), {0, 0, 0.2f});
      Look(held, engine::MeshShape::Box, {0.55f, 0.35f, 0.2f}, {0.015f, 0.015f, 0.8f});
      auto& ctrl = cpu.AddComponent<CPU_Ctrl>();
      ctrl.trans_Target = &target;
      ctrl.trans_Bow = &bow.transform();
      ctrl.anim_CPU = &body;
      ctrl.anim_Bow = &bowAnim;
      ctrl.arrow = &held;
      cpu.SetActive(false);
      gm.cpuLevel.emplace_back(&cpu);
    }
  }

  // ---- displays ------------------------------------------------------------------------------

  void Flag(GameManager& gm) {
    GameObject& pole = StaticBox(world, "FlagPole", "Map", {6.0f, 3.0f, 30.0f}, {0.1f, 6.0f, 0.1f}, {0.8f, 0.8f, 0.8f});
    GameObject& flag = Make("Flag", &pole.transform(), {0.5f, 2.6f, 0});
    flag.AddComponent<engine::MeshFilter>().mesh = engine::Mesh::Grid(1.0f, 0.6f, 8, 4);
    flag.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.2f, 0.2f};
    GameObject& marker = Make("WindMarker", &pole.transform(), {0, 3.2f, 0});
    Look(marker, engine::MeshShape::Box, {1, 1, 1}, {0.05f, 0.4f, 0.02f});
    auto& wave = Make("FlagWave").AddComponent<CsFlagWave>();
    wave.FlagObj.emplace_back(&flag);
    wave.windRots.emplace_back(&marker.transform());
    GameObject& effect = Make("WindEffect");
    auto& windAnim = effect.AddComponent<engine::Animator>();
    windAnim.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/Wind"));
    gm.windAnim = &windAnim;
  }

  // The pointers stay bare; the turn markers show whose arrow it is, at the score board and above
  // the faces; the help is what the match hides while the player draws.
  void Indicators(GameManager& gm) {
    gm.vrHeadPointer = &Make("VRHeadPointer");
    for (int i = 0; i < 3; ++i) gm.vrHandPointer.emplace_back(&Make("VRHandPointer" + std::to_string(i)));
    for (size_t i = 0; i < 2; ++i) {
      gm.turnMy[i] = &Make("TurnMy" + std::to_string(i));
      DressTurnMarker(world, *gm.turnMy[i], 0, static_cast<int>(i));
      gm.turnCPU[i] = &Make("TurnCPU" + std::to_string(i));
      DressTurnMarker(world, *gm.turnCPU[i], 1, static_cast<int>(i));
      gm.turnCPU[i]->SetActive(false);
    }
    gm.turnOffObject.emplace_back(&Make("HelpUI"));
  }

  void Sounds(GameManager& gm) {
    Transform& sounds = Make("Sounds").transform();
    gm.audioSource = Source("Number", &sounds, "hit");
    gm.audio_hit = Source("Hit", &sounds, "hit");
    gm.audio_catch = Source("Catch", &sounds, "catch");
    gm.audio_catch2 = Source("Catch2", &sounds, "catch2");
    gm.audio_cheer = Source("Cheer", &sounds, "cheer");
    gm.audio_ohh = Source("Ohh", &sounds, "ohh");
    for (int n = 1; n <= 10; ++n) gm.numberAudio.push_back(res.Load<engine::AudioClip>("Sounds/Number/" + std::to_string(n)));
    for (int d = 0; d <= 9; ++d) gm.numSprite.push_back(res.Load<engine::Sprite>("Images/Number/" + std::to_string(d)));
    auto& range = Make("SoundManager").AddComponent<SoundManager>();
    range.audio_Shot = Source("Shot", &range.transform(), "shot");
    range.audio_Charge = Source("Charge", &range.transform(), "charge");
    range.audio_Charge->setLoop(true);
  }

  // The range opens black; the match controller fades the view in when the scene starts.
  GameObject& Fade() {
    GameObject& veil = CanvasAt(world, "Fade", {}, {}, 0.01f);
    engine::Image& black = Picture(world, "Image", veil.transform(), {}, kVeilSize, Color::black());
    veil.AddComponent<FadeManager>().Image = &black;
    return veil;
  }

  // The camera's own veil, which the pause menu's exit drops; clear until then.
  GameObject& CamFade() {
    GameObject& veil = CanvasAt(world, "CamFade", {}, {}, 0.01f);
    Picture(world, "BlackImage", veil.transform(), {}, kVeilSize, Color::clear());
    veil.AddComponent<CamFadeCtrl>();
    return veil;
  }

  // The pause menu: it scales up to open and down to close, with a way back and a way out. Its
  // button sits beside the board's menu button.
  void PauseMenu() {
    GameObject& manager = Make("MenuManager");
    auto& menu = manager.AddComponent<CallBackMathodManager>();
    GameObject& panel = CanvasAt(world, "Menu", range::kRigStart + range::kPauseMenuFromEye, {}, 0.01f);
    auto& clips = panel.AddComponent<engine::Animation>();
    clips.setPlayAutomatically(false);
    clips.AddClip(ScaleClip("MenuSacle_Open", 0, 1));
    clips.AddClip(ScaleClip("MenuSacle_Close", 1, 0));
    menu.MenuOBJ = &panel;
    Picture(world, "Back", panel.transform(), {}, {90, 40}, look::kPanelSolid);
    OnClick(FaceButton(world, "Button_Continue", panel.transform(), {-22, 0}, {36, 26}, look::kGo, "\u25B6", 18), menu,
            "ClickButtonContinue");
    OnClick(FaceButton(world, "Button_Exit", panel.transform(), {22, 0}, {36, 26}, look::kLeave, "\u23CF", 18), menu,
            "Exit");
    panel.SetActive(false);
    // The button is a small canvas of its own, standing in the board's plane.
    engine::Button& pause =
        FaceButton(world, "Button_Pause", manager.transform(), {}, {56, 56}, look::kTool, "\u275A\u275A", 28);
    pause.gameObject().AddComponent<engine::Canvas>();
    pause.transform().setLocalPosition(OnBoard(kPauseButtonOnBoard));
    pause.transform().setLocalScale(Vector3::one() * (range::kPanelMetresPerUnit * 100));
    OnClick(pause, menu, "startAniamtion", {int32_t{1}});
  }

  static std::shared_ptr<engine::AnimationClip> ScaleClip(std::string name, float from, float to) {
    auto clip = engine::AnimationClip::Create(std::move(name), 0.25f);
    for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY,
                      engine::AnimatedProperty::LocalScaleZ})
      clip->AddCurve("", axis, engine::AnimationCurve::Linear(0, from, 0.25f, to));
    return clip;
  }
};

}  // namespace

void BuildPlayGameScene(engine::World& world, engine::Scene&) {
  Builder b{world};
  GameObject& managerObject = b.Make("GameManager");
  auto& gm = managerObject.AddComponent<GameManager>();
  gm.controller = b.res.Load<engine::AnimatorController>("Animators/Archer");
  gm.greenMaterial = std::make_shared<engine::Material>();
  gm.greenMaterial->name = "Green";
  gm.greenMaterial->color = {0.2f, 0.8f, 0.3f};
  GameObject& fade = b.Fade();
  GameObject& camFade = b.CamFade();
  b.Surroundings();
  gm.targetCtrl[0] = b.Target("Target001", range::kPlayerTarget);
  gm.targetCtrl[1] = b.Target("Target002", range::kCpuTarget);
  Handle<Player_Ctrl> player = b.PlayerRig(gm);
  gm.unitBase[0] = player;
  Transform& head = *player->head;
  b.BeforeTheEyes(fade, head, 100);
  b.BeforeTheEyes(camFade, head, 101);
  b.CpuArchers(gm, gm.targetCtrl[1]->transform());
  b.Sounds(gm);
  b.Indicators(gm);
  WorldUICtrl2& ui = BuildPanelBoard(world, gm);
  gm.scoreBoard[0] = BuildScoreBoard(world, ui, 0);
  gm.scoreBoard[1] = BuildScoreBoard(world, ui, 1);
  gm.timeCountCtrl.push_back(BuildClock(world, ui));
  gm.windDisplayCtrl.push_back(BuildWindDisplay(world, ui));
  gm.pointUpEff = BuildPointUp(world, "PointUp_Player", look::kPlayer);
  gm.pointUpEff2 = BuildPointUp(world, "PointUp_CPU", look::kCpu);
  b.Flag(gm);
  b.PauseMenu();
  BuildHelp(world, ui, *gm.turnOffObject[0]);
}

}  // namespace game::content
