#include "game/content/RangeTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/content/ContentKit.h"
#include "game/content/TriggerStates.h"
#include "game/match/ArrowCtrl.h"
#include "game/match/ScopeCamCtrl.h"

namespace game::content {

using engine::Vector3;

void AddRangeLayers(engine::World& world) {
  engine::LayerMask::SetLayerName(world, kArrowLayer, "Arrow");
  engine::LayerMask::SetLayerName(world, kTriggerLayer, "Trigger");
  engine::LayerMask::SetLayerName(world, kCameraLayer, "Camera");
}

namespace {

void BuildArrow(engine::GameObject& root) {
  engine::World& world = root.world();
  root.setLayer(kArrowLayer);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.setMass(0.02f);
  body.setUseGravity(false);
  auto& shaft = root.AddComponent<engine::BoxCollider>();
  shaft.setSize({0.02f, 0.02f, 0.8f});
  Look(root, engine::MeshShape::Box, {0.55f, 0.35f, 0.2f}, {0.015f, 0.015f, 0.8f});
  auto& trail = root.AddComponent<engine::TrailRenderer>();
  trail.time = 0.4f;
  trail.color = {1, 1, 1, 0.5f};
  engine::GameObject& effect = world.CreateObject("Particle_Shot", &root.transform());
  effect.SetActive(false);
  auto& ctrl = root.AddComponent<game::ArrowCtrl>();
  ctrl.particle_Shot = &effect;
  ctrl.trail_Arrow = &trail;
}

void BuildQuiverArrow(engine::GameObject& root) {
  Look(root, engine::MeshShape::Box, {0.55f, 0.35f, 0.2f}, {0.015f, 0.8f, 0.015f});
}

void BuildRedBall(engine::GameObject& root) {
  Look(root, engine::MeshShape::Sphere, {1, 0.1f, 0.1f}, {0.05f, 0.05f, 0.05f});
}

void BuildBow(engine::GameObject& root) {
  engine::World& world = root.world();
  Look(root, engine::MeshShape::Box, {0.35f, 0.2f, 0.1f}, {0.03f, 1.2f, 0.05f});
  engine::GameObject& aiming = world.CreateObject("AimingPoint", &root.transform());
  aiming.transform().setLocalPosition({0, 0.05f, 0.1f});
  engine::GameObject& cam = world.CreateObject("BowCam", &aiming.transform());
  cam.setLayer(kCameraLayer);
  cam.AddComponent<game::ScopeCamCtrl>();
}

void BuildHitMark(engine::GameObject& root) {
  Look(root, engine::MeshShape::Quad, {0.1f, 0.1f, 0.1f}, {0.03f, 0.03f, 0.03f});
}

}  // namespace

void AddRangeTemplates(engine::World& world) {
  world.resources().AddTemplate("Prefab/ArrowPref", BuildArrow);
  world.resources().AddTemplate("Prefab/ArrowPref_Quiver", BuildQuiverArrow);
  world.resources().AddTemplate("Prefab/RedBall", BuildRedBall);
  world.resources().AddTemplate("Prefab/Bows/BOW1", BuildBow);
  world.resources().AddTemplate("Prefab/XShape", BuildHitMark);
}

namespace {

// The archer's body: Idle, Charge (the draw, which drives the gauge from empty to full in two
// seconds) and Shot, each reached from anywhere by its trigger.
std::shared_ptr<engine::AnimatorController> ArcherController() {
  auto controller = engine::AnimatorController::Create("Archer");
  auto idle = engine::AnimationClip::Create("Idle", 0.5f, true);
  idle->AddCurve("Gauge/ChargeForce", engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
  auto charge = engine::AnimationClip::Create("Charge", 2.0f, false);
  charge->AddCurve("Gauge/ChargeForce", engine::AnimatedProperty::LocalPositionZ,
                   engine::AnimationCurve::Linear(0, 0, 2.0f, 1));
  auto shot = engine::AnimationClip::Create("Shot", 0.5f, false);
  shot->AddCurve("Gauge/ChargeForce", engine::AnimatedProperty::LocalPositionZ, engine::AnimationCurve::Constant(0));
  controller->AddState("Idle", idle);
  controller->AddState("Charge", charge);
  controller->AddState("Shot", shot);
  controller->SetNextOnEnd("Shot", "Idle");
  for (const char* s : {"Idle", "Charge", "Shot"}) controller->AddAnyStateTransition(s, s);
  controller->SetDefaultState("Idle");
  return controller;
}

}  // namespace

void AddRangeAssets(engine::World& world) {
  auto& res = world.resources();
  res.Add("Animators/Archer", ArcherController());
  res.Add("Animators/Gauge", TriggerStates("Gauge", {"TwinkleNon", "Twinkle"}));
  res.Add("Animators/CpuArcher", TriggerStates("CpuArcher", {"Idle", "Charge", "Shot"}));
  res.Add("Animators/WorldUI", TriggerStates("WorldUI", {"Idle", "Open_Start", "Close_Start", "Open_FirstTurn",
                                                           "Close_FirstTurn", "Open_End", "Close_End", "Open_Exit",
                                                           "Close_Exit"}));
  res.Add("Animators/PointUp", TriggerStates("PointUp", {"Idle", "Play"}));
  res.Add("Animators/Wind", TriggerStates("Wind", {"Blow"}));
  for (int d = 0; d <= 9; ++d) res.Add("Images/Number/" + std::to_string(d), DigitSprite(d));
  for (int n = 1; n <= 10; ++n)
    res.Add("Sounds/Number/" + std::to_string(n), engine::AudioClip::Create("number " + std::to_string(n), 0.6f));
  for (const char* clip : {"hit", "catch", "catch2", "cheer", "ohh", "shot", "charge"})
    res.Add(std::string("Sounds/Range/") + clip, engine::AudioClip::Create(clip, 1.0f));
  for (int stage = 0; stage <= 4; ++stage)
    res.Add("Images/Orvek/NCom_" + std::to_string(stage), PlainSprite("NCom_" + std::to_string(stage), {0.6f, 0.6f, 0.7f, 1}));
  res.Add("Images/Scoreboard_Icon_Off", PlainSprite("Scoreboard_Icon_Off", {0.3f, 0.3f, 0.3f, 1}));
  res.Add("Images/Scoreboard_Icon_DROW", PlainSprite("Scoreboard_Icon_DROW", {0.9f, 0.8f, 0.2f, 1}));
  res.Add("Images/Scoreboard_Icon_WIN", PlainSprite("Scoreboard_Icon_WIN", {0.2f, 0.8f, 0.3f, 1}));
  res.Add("Images/Scoreboard_Icon_LOSE", PlainSprite("Scoreboard_Icon_LOSE", {0.8f, 0.2f, 0.2f, 1}));
}

}  // namespace game::content
