#include "game/content/RangeTemplates.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/physics/Layers.h"
#include "game/content/ContentKit.h"
#include "game/content/Pictures.h"
#include "game/content/TriggerStates.h"

namespace game::content {

void AddRangeLayers(engine::World& world) {
  engine::LayerMask::SetLayerName(world, kArrowLayer, "Arrow");
  engine::LayerMask::SetLayerName(world, kTriggerLayer, "Trigger");
  engine::LayerMask::SetLayerName(world, kCameraLayer, "Camera");
}

namespace {

// An archer's body: Idle, Charge (the draw, which drives the gauge point at `gauge` from empty
// to full in two seconds) and Shot, each reached from anywhere by its trigger.
std::shared_ptr<engine::AnimatorController> DrawController(std::string name, const std::string& gauge) {
  auto controller = engine::AnimatorController::Create(std::move(name));
  auto idle = engine::AnimationClip::Create("Idle", 0.5f, true);
  idle->AddCurve(gauge, engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
  auto charge = engine::AnimationClip::Create("Charge", 2.0f, false);
  charge->AddCurve(gauge, engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Linear(0, 0, 2.0f, 1));
  auto shot = engine::AnimationClip::Create("Shot", 0.5f, false);
  shot->AddCurve(gauge, engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
  controller->AddState("Idle", idle);
  controller->AddState("Charge", charge);
  controller->AddState("Shot", shot);
  controller->SetNextOnEnd("Shot", "Idle");
  for (const char* s : {"Idle", "Charge", "Shot"}) controller->AddAnyStateTransition(s, s);
  controller->SetDefaultState("Idle");
  return controller;
}

// The panel board shows one panel per trigger. The result panel takes the board over from a
// first-turn panel still waiting for its press, so two panels never lie on top of each other.
std::shared_ptr<engine::AnimatorController> WorldUIController() {
  return TriggerStates("WorldUI", {{"Idle", nullptr},
                                   {"Open_Start", ShowClip("Open_Start", {{"StartUI", true}})},
                                   {"Close_Start", ShowClip("Close_Start", {{"StartUI", false}})},
                                   {"Open_FirstTurn", ShowClip("Open_FirstTurn", {{"FirstTurnUI", true}})},
                                   {"Close_FirstTurn", ShowClip("Close_FirstTurn", {{"FirstTurnUI", false}})},
                                   {"Open_End", ShowClip("Open_End", {{"EndUI", true}, {"FirstTurnUI", false}})},
                                   {"Close_End", ShowClip("Close_End", {{"EndUI", false}})},
                                   {"Open_Exit", ShowClip("Open_Exit", {{"ExitUI", true}})},
                                   {"Close_Exit", ShowClip("Close_Exit", {{"ExitUI", false}})}});
}

// The online display board: the match's start panel and its end panel, each by its triggers.
std::shared_ptr<engine::AnimatorController> OnlineBoardController() {
  return TriggerStates("WorldUI_Mul", {{"Idle", nullptr},
                                       {"Open_Start", ShowClip("Open_Start", {{"StartUI", true}})},
                                       {"Close_Start", ShowClip("Close_Start", {{"StartUI", false}})},
                                       {"Open_End", ShowClip("Open_End", {{"EndUI", true}})},
                                       {"Close_End", ShowClip("Close_End", {{"EndUI", false}})}});
}

// The points rise from where the arrow struck to above the face, stay a moment and go.
constexpr float kPopUpRise = 2.6f;
constexpr float kPopUpSeconds = 2.4f;

std::shared_ptr<engine::AnimatorController> PointUpController() {
  auto play = ShowClip("Play", {{"View", false, kPopUpSeconds}});
  play->AddCurve("View", engine::AnimatedProperty::LocalPositionY,
                 engine::AnimationCurve{{0, 0}, {0.15f, kPopUpRise * 0.7f}, {0.4f, kPopUpRise}});
  auto controller = TriggerStates("PointUp", {{"Idle", ShowClip("Idle", {{"View", false}})}, {"Play", play}});
  controller->SetNextOnEnd("Play", "Idle");
  return controller;
}

// A full gauge blinks its frame until the draw is let go.
std::shared_ptr<engine::AnimatorController> GaugeController() {
  auto twinkle = engine::AnimationClip::Create("Twinkle", 0.4f, true);
  twinkle->AddCurve("Glow", engine::AnimatedProperty::Active, engine::AnimationCurve{{0, 1}, {0.2f, 1}, {0.2f, 0}});
  return TriggerStates("Gauge", {{"TwinkleNon", ShowClip("TwinkleNon", {{"Glow", false}})}, {"Twinkle", twinkle}});
}

// One backdrop colour per stage, from calm blue to the champion's red.
engine::Color OpponentBackdrop(int stage) {
  return engine::Color::Lerp({0.2f, 0.4f, 0.75f}, {0.75f, 0.2f, 0.2f}, static_cast<float>(stage) / 4.0f);
}

// The pause menu opens by scaling up and closes by scaling down.
std::shared_ptr<engine::AnimationClip> ScaleClip(std::string name, float from, float to) {
  auto clip = engine::AnimationClip::Create(std::move(name), 0.25f);
  for (auto axis : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY,
                    engine::AnimatedProperty::LocalScaleZ})
    clip->AddCurve("", axis, engine::AnimationCurve::Linear(0, from, 0.25f, to));
  return clip;
}

// The pictures of the range's boards and markers, white where a widget tints them.
void AddRangePictures(engine::Resources& res) {
  res.Add("Images/Range/Turn", MarkerSprite("Turn"));
  res.Add("Images/Range/Lamp", LampSprite("Lamp", engine::Color::white()));
  res.Add("Images/Range/WindArrow", ArrowSprite("WindArrow"));
  res.Add("Images/Range/PointUp_Companion", TargetIconSprite("PointUp_Companion"));
  res.Add("Images/Range/Player", PortraitSprite("Player", {0.2f, 0.45f, 0.7f}, {0.1f, 0.12f, 0.16f}));
  res.Add("Images/Range/ShotPointCircle", PlainSprite("ShotPointCircle", {1, 1, 1, 0.8f}));
}

// Fifteen shirt colours, one per figure variant the crowd draws: "Materials/Spectator_Mat0" on.
void AddCrowdMaterials(engine::Resources& res) {
  constexpr int kCount = 15;
  for (int k = 0; k < kCount; ++k) {
    auto m = std::make_shared<engine::Material>();
    m->name = "Spectator_Mat" + std::to_string(k);
    const float t = static_cast<float>(k) / static_cast<float>(kCount);
    m->color = {0.3f + 0.6f * t, 0.8f - 0.5f * t, 0.4f + 0.4f * (1 - t)};
    res.Add("Materials/" + m->name, m);
  }
}

}  // namespace

void AddRangeAssets(engine::World& world) {
  auto& res = world.resources();
  res.Add("Animators/Archer", DrawController("Archer", "Gauge/ChargeForce"));
  // The online avatars draw their bows on the gauge point "Position" that the archer reads.
  res.Add("Animators/Avatar", DrawController("Avatar", "Position"));
  res.Add("Animators/Gauge", GaugeController());
  res.Add("Animators/CpuArcher", TriggerStates("CpuArcher", {"Idle", "Charge", "Shot"}));
  res.Add("Animators/WorldUI", WorldUIController());
  res.Add("Animators/WorldUI_Mul", OnlineBoardController());
  res.Add("Animators/PointUp", PointUpController());
  res.Add("Animators/Wind", TriggerStates("Wind", {"Blow"}));
  for (int d = 0; d <= 9; ++d) res.Add("Images/Number/" + std::to_string(d), DigitSprite(d));
  for (int n = 1; n <= 10; ++n)
    res.Add("Sounds/Number/" + std::to_string(n), engine::AudioClip::Create("number " + std::to_string(n), 0.6f));
  for (const char* clip : {"hit", "catch", "catch2", "cheer", "ohh", "shot", "charge"})
    res.Add(std::string("Sounds/Range/") + clip, engine::AudioClip::Create(clip, 1.0f));
  for (int stage = 0; stage <= 4; ++stage)
    res.Add("Images/Orvek/NCom_" + std::to_string(stage),
            PortraitSprite("NCom_" + std::to_string(stage), OpponentBackdrop(stage), {0.12f, 0.12f, 0.15f}));
  res.Add("Images/Scoreboard_Icon_Off", LampSprite("Scoreboard_Icon_Off", {0.3f, 0.3f, 0.32f}));
  res.Add("Images/Scoreboard_Icon_DROW", LampSprite("Scoreboard_Icon_DROW", {0.95f, 0.8f, 0.2f}));
  res.Add("Images/Scoreboard_Icon_WIN", LampSprite("Scoreboard_Icon_WIN", {0.2f, 0.8f, 0.3f}));
  AddCrowdMaterials(res);
  AddRangePictures(res);
  auto green = std::make_shared<engine::Material>();
  green->name = "Green";
  green->color = {0.2f, 0.8f, 0.3f};
  res.Add("Materials/Green", green);
  // An advert board's own face until its advert comes, and the face the scene's media player paints.
  auto board = std::make_shared<engine::Material>();
  board->name = "AdBoard";
  board->color = {0.82f, 0.84f, 0.86f};
  res.Add("Materials/AdBoard", board);
  auto video = std::make_shared<engine::Material>();
  video->name = "VideoMat";
  res.Add("Materials/VideoMat", video);
  res.Add("Animations/MenuSacle_Open", ScaleClip("MenuSacle_Open", 0, 1));
  res.Add("Animations/MenuSacle_Close", ScaleClip("MenuSacle_Close", 1, 0));
  res.Add("Meshes/Flag", engine::Mesh::Grid(1.0f, 0.6f, 8, 4));
  res.Add("Images/Scoreboard_Icon_LOSE", LampSprite("Scoreboard_Icon_LOSE", {0.85f, 0.2f, 0.2f}));
}

}  // namespace game::content
