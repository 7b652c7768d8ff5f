// The single-play range "PlayGame": two targets down range, the player's rig at the shooting
// line, one computer archer per stage beside it, the panel board, the score boards, the clocks,
// the wind display and flag, and the ground, walls and out-of-range volume that end every miss.
#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/content/ContentKit.h"
#include "game/content/RangeLayout.h"
#include "game/content/RangeTemplates.h"
#include "game/content/Scenes.h"
#include "game/content/SceneBindings.h"
#include "game/content/SpectatorTemplates.h"
#include "game/frontend/CallBackMathodManager.h"
#include "game/frontend/CamFadeCtrl.h"
#include "game/frontend/FadeManager.h"
#include "game/match/CPU_Ctrl.h"
#include "game/match/GameManager.h"
#include "game/match/Player_Ctrl.h"
#include "game/match/PointUpEffect.h"
#include "game/match/ScoreBoardCtrl.h"
#include "game/match/SoundManager.h"
#include "game/match/SpectatorCtrl.h"
#include "game/match/SpectatorSoundCtrl.h"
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
using engine::Vector3;

namespace {

struct Builder {
  engine::World& world;
  engine::Resources& res = world.resources();

  GameObject& Make(std::string name, Transform* parent = nullptr, Vector3 local = {}) {
    GameObject& go = world.CreateObject(std::move(name), parent);
    go.transform().setLocalPosition(local);
    return go;
  }
  engine::Text& MakeText(std::string name, Transform* parent, std::string text, Vector3 local = {}) {
    auto& t = Make(std::move(name), parent, local).AddComponent<engine::Text>();
    t.setText(std::move(text));
    return t;
  }
  engine::Image& MakeImage(std::string name, Transform* parent, Vector3 local = {}) {
    return Make(std::move(name), parent, local).AddComponent<engine::Image>();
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
    Transform& controller = Make("Controller", &rig.transform(), range::kControllerRest).transform();
    Transform& rayPoint = Make("RayPoint", &controller).transform();
    Make("Point", &rayPoint, {0, 0, 1});
    Transform& bowHolder = Make("BowHolder", &controller).transform();
    Transform& arrowHand = Make("ArrowHand", &controller, {0, 0, 0.1f}).transform();

    GameObject& body = Make("Body", &rig.transform(), {0, -0.7f, 0});
    Look(body, engine::MeshShape::Cylinder, {0.3f, 0.4f, 0.6f}, {0.4f, 1.6f, 0.3f});
    auto& anim = body.AddComponent<engine::Animator>();
    GameObject& gauge = Make("Gauge", &body.transform(), {0.3f, 0.9f, 0.5f});
    Transform& chargeForce = Make("ChargeForce", &gauge.transform()).transform();
    auto& gaugeAnim = gauge.AddComponent<engine::Animator>();
    gaugeAnim.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/Gauge"));
    auto& gaugeImage = MakeImage("GaugeImage", &gauge.transform());
    gaugeImage.setType(engine::ImageType::Filled);

    GameObject& overlay = Make("ScopeOverlay", &rig.transform(), {0, 0, 1});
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
    for (const char* side : {"Label_Left", "Label_Right"})
      player.blackLabel.emplace_back(&MakeImage(side, &overlay.transform()));
    player.ballPool = &Make("BallPool").transform();

    auto& headset = world.Service<engine::HeadsetRig>();
    headset.BindHead(head);
    headset.BindController(controller);
    return &player;
  }

  // ---- the computer archers, one a stage -----------------------------------------------------

  void CpuArchers(GameManager& gm, Transform& target) {
    for (int stage = 0; stage <= 4; ++stage) {
      GameObject& cpu = Make("CPU_Stage" + std::to_string(stage));
      cpu.transform().setPosition(range::kCpuStand);
      Look(cpu, engine::MeshShape::Cylinder, {0.6f, 0.3f, 0.3f}, {0.4f, 1.7f, 0.3f});
      auto& body = cpu.AddComponent<engine::Animator>();
      body.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/CpuArcher"));
      GameObject& bow = Make("Bow", &cpu.transform(), range::kCpuBowOffset);
      Look(bow, engine::MeshShape::Box, {0.35f, 0.2f, 0.1f}, {0.03f, 1.2f, 0.05f});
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

  // The board's fixed labels, as placed in English; the board switches them to the language.
  void Label(WorldUICtrl2& ui, size_t column, Transform& parent, Vector3 at) {
    ui.text_Local[column] = &MakeText("Label" + std::to_string(column), &parent, ui.str_Local[0][column], at);
  }

  engine::Button& BoardButton(std::string name, Transform& parent, Vector3 at) {
    GameObject& b = Make(std::move(name), &parent, at);
    MakeImage("Image", &b.transform());
    return b.AddComponent<engine::Button>();
  }

  void PanelBoard(GameManager& gm) {
    GameObject& board = Make("WorldUI", nullptr, {-1.6f, 2.6f, 4.0f});
    board.AddComponent<engine::Canvas>();
    auto& anim = board.AddComponent<engine::Animator>();
    anim.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/WorldUI"));
    auto& ui = board.AddComponent<WorldUICtrl2>();

    Transform& start = Make("StartUI", &board.transform()).transform();
    ui.text_Local[0] = &MakeText("Text_Title", &start, ui.str_Local[0][0], {0, 0.4f, 0});
    MakeText("Text_Player01_S", &start, "Player", {-0.6f, 0, 0});
    MakeText("Text_Player02_S", &start, "CPU", {0.6f, 0, 0});
    MakeImage("Image_Country02", &start, {0.6f, 0.2f, 0});
    engine::Button& startButton = BoardButton("Button_Start", start, {0, -0.4f, 0});
    OnClick(startButton, ui, "ClickStartButton");
    OnClick(startButton, gm, "StartButton");

    Transform& firstTurn = Make("FirstTurnUI", &board.transform()).transform();
    Label(ui, 1, firstTurn, {0, 0.1f, 0});
    Label(ui, 2, firstTurn, {0, -0.1f, 0});

    Transform& end = Make("EndUI", &board.transform()).transform();
    MakeText("Text_Player01_S", &end, "Player", {-0.6f, 0.4f, 0});
    MakeText("Text_Player02_S", &end, "CPU", {0.6f, 0.4f, 0});
    Label(ui, 3, end, {0, 0.55f, 0});
    Transform& setScore = Make("SetScore", &end).transform();
    auto off = res.Load<engine::Sprite>("Images/Scoreboard_Icon_Off");
    for (const char* side : {"P1", "P2"}) {
      Transform& row = Make(side, &setScore).transform();
      for (int i = 0; i < 5; ++i)
        MakeImage("Lamp" + std::to_string(i), &row, {0.15f * static_cast<float>(i), 0, 0}).setSprite(off);
    }
    auto pair = [&](const char* outer, const char* inner, Vector3 at) {
      engine::Text& shadow = MakeText(outer, &end, "", at);
      MakeText(inner, &shadow.transform(), "");
    };
    pair("Text_Win_S", "Text_Win", {0, 0.2f, 0});
    pair("Text_Lose_S", "Text_Lose", {0, 0.2f, 0});
    pair("Text_Draw_S", "Text_Draw", {0, 0.2f, 0});
    pair("Text_Score01_S", "Text_Score01", {-0.6f, 0, 0});
    pair("Text_Score02_S", "Text_Score02", {0.6f, 0, 0});
    // The result words' captions beside each side's lamps: Win, Draw and Lose for both.
    for (size_t column = 4; column <= 9; ++column)
      Label(ui, column, setScore, {column % 2 == 0 ? -0.9f : 0.9f, 0.1f * static_cast<float>((column - 4) / 2), 0});
    const char* buttons[] = {"Button_Retry", "Button_NextStage", "Button_Exit"};
    const char* controls[] = {"RetryButton", "NextStageButton", "ClickExitButton"};
    for (int i = 0; i < 3; ++i) {
      engine::Button& b = BoardButton(buttons[i], end, {-0.5f + 0.5f * static_cast<float>(i), -0.4f, 0});
      OnClick(b, ui, controls[i]);
      b.gameObject().SetActive(false);
    }

    Transform& labels = Make("Labels", &board.transform(), {0, -0.8f, 0}).transform();
    for (size_t column = 10; column < WorldUICtrl2::kLabelCount; ++column)
      Label(ui, column, labels, {0.3f * static_cast<float>(column - 10) - 1.2f, 0, 0});

    ExitPanel(ui, board.transform());
    ui.openSound_normal = res.Load<engine::AudioClip>("Sounds/Range/hit");
    ui.openSound_win = res.Load<engine::AudioClip>("Sounds/Range/cheer");
    ui.openSound_lose = res.Load<engine::AudioClip>("Sounds/Range/ohh");
    ui.clickButtonSound = ui.enterButtonSound = res.Load<engine::AudioClip>("Sounds/Range/catch");
  }

  // The exit panel: back to the lobby, the portal, or back to the match; the menu button opens it.
  void ExitPanel(WorldUICtrl2& ui, Transform& board) {
    Transform& exit = Make("ExitUI", &board, {0, 0, -0.05f}).transform();
    OnClick(BoardButton("Button_Lobby", exit, {-0.4f, 0, 0}), ui, "ClickExitButton");
    OnClick(BoardButton("Button_Portal", exit, {0, 0, 0}), ui, "ClickOrvekUICallButton");
    OnClick(BoardButton("Button_Close", exit, {0.4f, 0, 0}), ui, "CloseExitUI");
    OnClick(BoardButton("Button_Menu", board, {1.4f, 0.6f, 0}), ui, "OpenExitUI");
  }

  Handle<ScoreBoardCtrl> ScoreBoard(std::string name, Vector3 at, bool withNames) {
    GameObject& board = Make(std::move(name), nullptr, at);
    board.AddComponent<engine::Canvas>();
    auto& ctrl = board.AddComponent<ScoreBoardCtrl>();
    if (withNames) {
      Transform& image = Make("Image", &board.transform()).transform();
      MakeText("Name", &Make("Player", &image).transform(), "Player", {-0.5f, 0.3f, 0});
      MakeText("Name", &Make("CPU", &image).transform(), "CPU", {-0.5f, -0.3f, 0});
    }
    ctrl.nameText = &MakeText("NameText", &board.transform(), "", {-0.8f, 0, 0});
    for (int cell = 0; cell < 5; ++cell)
      ctrl.scoreText.emplace_back(&MakeText("Cell" + std::to_string(cell), &board.transform(), "",
                                            {-0.4f + 0.25f * static_cast<float>(cell), 0, 0}));
    ctrl.setText = &MakeText("SetPts", &board.transform(), "", {0.9f, 0, 0});
    return &ctrl;
  }

  Handle<TimeCountCtrl> Timer(Vector3 at) {
    GameObject& timer = Make("TimeCount", nullptr, at);
    timer.AddComponent<engine::Canvas>();
    auto& text = MakeText("Text", &timer.transform(), "20");
    std::array<Handle<engine::Image>, 3> lamps;
    const char* names[] = {"Light_Red", "Light_Yellow", "Light_Green"};
    for (size_t i = 0; i < 3; ++i) lamps[i] = &MakeImage(names[i], &timer.transform(), {0.2f * static_cast<float>(i) - 0.2f, 0.3f, 0});
    auto& ctrl = timer.AddComponent<TimeCountCtrl>();
    ctrl.text = &text;
    ctrl.lightImage = lamps;
    return &ctrl;
  }

  Handle<WindDisplayCtrl> WindDisplay(Vector3 at) {
    GameObject& display = Make("WindDisplay", nullptr, at);
    display.AddComponent<engine::Canvas>();
    auto& ctrl = display.AddComponent<WindDisplayCtrl>();
    ctrl.windText = &MakeText("WindText", &display.transform(), "0.0");
    GameObject& arrow = Make("WindArrow", &display.transform(), {0, 0.3f, 0});
    Look(arrow, engine::MeshShape::Box, {0.9f, 0.9f, 0.9f}, {0.03f, 0.25f, 0.01f});
    ctrl.windArrow = &arrow.transform();
    return &ctrl;
  }

  Handle<PointUpEffect> PointUp(std::string name) {
    GameObject& pop = Make(std::move(name));
    pop.AddComponent<engine::Canvas>();
    auto& ctrl = pop.AddComponent<PointUpEffect>();
    ctrl.trans = &pop.transform();
    const char* images[] = {"Companion", "Digit", "SecondDigit", "Zero"};
    for (size_t i = 0; i < 4; ++i) ctrl.viewImage[i] = &MakeImage(images[i], &pop.transform());
    // A ten is the digit 1 with a 0 beside it; a miss shows a 0 of its own.
    auto zero = res.Load<engine::Sprite>("Images/Number/0");
    ctrl.viewImage[2]->setSprite(zero);
    ctrl.viewImage[3]->setSprite(zero);
    auto& anim = pop.AddComponent<engine::Animator>();
    anim.setRuntimeAnimatorController(res.Load<engine::AnimatorController>("Animators/PointUp"));
    ctrl.anim = &anim;
    return &ctrl;
  }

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

  void Indicators(GameManager& gm) {
    gm.vrHeadPointer = &Make("VRHeadPointer");
    for (int i = 0; i < 3; ++i) gm.vrHandPointer.emplace_back(&Make("VRHandPointer" + std::to_string(i)));
    for (size_t i = 0; i < 2; ++i) {
      gm.turnMy[i] = &Make("TurnMy" + std::to_string(i), nullptr, {-1.6f + 0.2f * static_cast<float>(i), 3.2f, 4});
      gm.turnCPU[i] = &Make("TurnCPU" + std::to_string(i), nullptr, {3.6f + 0.2f * static_cast<float>(i), 3.2f, 4});
      gm.turnCPU[i]->SetActive(false);
    }
    gm.turnOffObject.emplace_back(&Make("BoardFrame", nullptr, {-1.6f, 3.5f, 4.2f}));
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
  void Fade() {
    GameObject& veil = Make("Fade");
    veil.AddComponent<engine::Canvas>();
    engine::Image& black = MakeImage("Image", &veil.transform());
    black.setColor(Color::black());
    veil.AddComponent<FadeManager>().Image = &black;
  }

  // The camera's own veil, which the pause menu's exit drops; clear until then.
  void CamFade() {
    GameObject& veil = Make("CamFade");
    veil.AddComponent<engine::Canvas>();
    MakeImage("BlackImage", &veil.transform()).setColor(Color::clear());
    veil.AddComponent<CamFadeCtrl>();
  }

  // The pause menu: it scales up to open and down to close, with a way back and a way out.
  void PauseMenu() {
    GameObject& manager = Make("MenuManager");
    auto& menu = manager.AddComponent<CallBackMathodManager>();
    GameObject& panel = Make("Menu", nullptr, {-1.6f, 1.8f, 2.0f});
    panel.AddComponent<engine::Canvas>();
    auto& clips = panel.AddComponent<engine::Animation>();
    clips.setPlayAutomatically(false);
    clips.AddClip(ScaleClip("MenuSacle_Open", 0, 1));
    clips.AddClip(ScaleClip("MenuSacle_Close", 1, 0));
    menu.MenuOBJ = &panel;
    OnClick(BoardButton("Button_Continue", panel.transform(), {-0.3f, 0, 0}), menu, "ClickButtonContinue");
    OnClick(BoardButton("Button_Exit", panel.transform(), {0.3f, 0, 0}), menu, "Exit");
    panel.SetActive(false);
    OnClick(BoardButton("Button_Pause", manager.transform(), {0.2f, 3.2f, 4.0f}), menu, "startAniamtion", {int32_t{1}});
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
  b.Fade();
  b.CamFade();
  b.Surroundings();
  gm.targetCtrl[0] = b.Target("Target001", range::kPlayerTarget);
  gm.targetCtrl[1] = b.Target("Target002", range::kCpuTarget);
  gm.unitBase[0] = b.PlayerRig(gm);
  b.CpuArchers(gm, gm.targetCtrl[1]->transform());
  b.Sounds(gm);
  b.Indicators(gm);
  b.PanelBoard(gm);
  gm.scoreBoard[0] = b.ScoreBoard("ScoreBoard_Player", {-3.2f, 3.0f, 6.0f}, true);
  gm.scoreBoard[1] = b.ScoreBoard("ScoreBoard_CPU", {2.0f, 3.0f, 6.0f}, false);
  gm.timeCountCtrl.push_back(b.Timer({-0.4f, 2.4f, 4.0f}));
  gm.windDisplayCtrl.push_back(b.WindDisplay({-2.8f, 2.4f, 4.0f}));
  gm.pointUpEff = b.PointUp("PointUp_Player");
  gm.pointUpEff2 = b.PointUp("PointUp_CPU");
  b.Flag(gm);
  b.PauseMenu();
}

namespace {

// Fifteen shirt colours, one per figure variant the crowd draws.
std::array<std::shared_ptr<engine::Material>, 15> CrowdMaterials() {
  std::array<std::shared_ptr<engine::Material>, 15> mats;
  for (size_t k = 0; k < mats.size(); ++k) {
    auto m = std::make_shared<engine::Material>();
    m->name = "Spectator_Mat" + std::to_string(k);
    const float t = static_cast<float>(k) / static_cast<float>(mats.size());
    m->color = {0.3f + 0.6f * t, 0.8f - 0.5f * t, 0.4f + 0.4f * (1 - t)};
    mats[k] = m;
  }
  return mats;
}

// A stand as the scene places it: its placeholder first, the crowd's values, the figures.
SpectatorCtrl& Stand(engine::World& world, std::string name, Vector3 at, float angle) {
  GameObject& stand = world.CreateObject(std::move(name));
  stand.transform().setPosition(at);
  Look(world.CreateObject("Placeholder", &stand.transform()), engine::MeshShape::Box, {0.6f, 0.6f, 0.65f},
       {4, 0.1f, 2});
  auto& crowd = stand.AddComponent<SpectatorCtrl>();
  crowd.angle = angle;
  for (size_t i = 0; i < crowd.spectatorPref.size(); ++i)
    crowd.spectatorPref[i] = world.resources().Load<engine::ObjectTemplate>(SpectatorTemplatePath(static_cast<int>(i)));
  crowd.mats = CrowdMaterials();
  return crowd;
}

void CrowdVoice(engine::World& world) {
  GameObject& voice = world.CreateObject("SpectatorSound");
  auto& sound = voice.AddComponent<SpectatorSoundCtrl>();
  auto& res = world.resources();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& speaker = world.CreateObject(side < 0 ? "Speaker_Left" : "Speaker_Right", &voice.transform());
    speaker.transform().setPosition({side * 10, 2, -3});
    auto& source = speaker.AddComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.setSpatialBlend(1);
    sound.spectatorSources.emplace_back(&source);
    sound.spectatorClip.push_back({res.Load<engine::AudioClip>("Sounds/Range/cheer"),
                                   res.Load<engine::AudioClip>("Sounds/Range/ohh")});
  }
}

}  // namespace

void BuildRangeSurroundingsScene(engine::World& world, engine::Scene&) {
  // The stands behind the shooting line; the crowd fills them when the scene starts.
  StaticBox(world, "Stand_Left", "Map", {-12, 0.5f, -2}, {8, 1, 4}, {0.5f, 0.5f, 0.55f});
  StaticBox(world, "Stand_Right", "Map", {12, 0.5f, -2}, {8, 1, 4}, {0.5f, 0.5f, 0.55f});
  // Behind the player the crowd sits in a curve around the shooting line; the side stands are flat.
  Stand(world, "Spectator_Curved", {range::kRigStart.x, 0, -3.0f}, 55);
  for (float side : {-1.0f, 1.0f}) {
    SpectatorCtrl& flat = Stand(world, side < 0 ? "Spectator_Left" : "Spectator_Right", {side * 12, 1, -0.5f}, 0);
    flat.sizeX = 6;
    flat.peopleX = 6;
    flat.peopleZ = 3;
  }
  CrowdVoice(world);
}

}  // namespace game::content
