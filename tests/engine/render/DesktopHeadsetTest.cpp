// The headset played with the mouse: the hand to the quiver, the head turned with the right
// button, the trigger and keys passed on, the recenter gesture.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopHeadset.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/platform/TrackedRig.h"

namespace {

using engine::DesktopHeadset;
using engine::Vector2;
using engine::Vector3;

// Members are built in the order written: the world, its scope, then the parent object, which has
// to exist before the head and controller can be attached to it.
struct Rig {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& rig = world.CreateObject("Player");
  engine::Transform& head = world.CreateObject("Head", &rig.transform()).transform();
  engine::Transform& controller = world.CreateObject("Controller", &rig.transform()).transform();
  DesktopHeadset headset{world};
  DesktopHeadset::Controls controls;
  static constexpr Vector3 kRest{0.2f, -0.05f, 0.5f};
  // The sum of the two offsets set in the constructor, belt (0.3, -0.85, -0.1) and catch point
  // (0.05, 0.05, -0.05). Moving either one means changing this value.
  static constexpr Vector3 kCatch{0.35f, -0.8f, -0.15f};

  // A rig that says where its controller rests and where its quiver is, the way a range does;
  // without `bound` the scene has no rig and only the head and controller are bound.
  explicit Rig(bool bound = true) {
    // The middle of the default window, so the bow points straight ahead until a test moves the
    // pointer.
    controls.pointer = {640, 360};
    if (!bound) {
      world.Service<engine::HeadsetRig>().BindHead(head);
      world.Service<engine::HeadsetRig>().BindController(controller);
      return;
    }
    engine::World::BuildScope build(world);
    controller.setLocalPosition(kRest);
    auto& quiver = world.CreateObject("Belt", &rig.transform());
    quiver.transform().setLocalPosition({0.3f, -0.85f, -0.1f});
    auto& catchPoint = world.CreateObject("Catch", &quiver.transform()).transform();
    catchPoint.setLocalPosition({0.05f, 0.05f, -0.05f});
    auto& tracked = rig.AddComponent<engine::TrackedRig>();
    tracked.head = &head;
    tracked.controller = &controller;
    tracked.catchPoint = &catchPoint;
  }
  // The controls are handed over before the world steps, so what a test reads afterwards is the
  // result of the controls it set just before.
  void Frame(float seconds = 0.02f) {
    headset.Update(controls, seconds);
    world.Step(seconds);
  }
};

TEST(DesktopHeadset, ThePointerAtTheBottomEdgeOrQTakesTheHandToTheQuiverTheRigNames) {
  Rig r;
  // Pointer height counts up from the bottom edge. With the default window 80 takes the hand to
  // the quiver and 90 does not, so the limit lies between them. The fourth row gets there by key
  // alone, with the pointer in the middle.
  struct Case {
    float pointerY;
    bool quiverKey;
    bool atQuiver;
  } cases[] = {{360, false, false}, {80, false, true}, {90, false, false}, {360, true, true}, {0, false, true}};
  for (const Case& c : cases) {
    r.controls.pointer.y = c.pointerY;
    r.controls.quiverKey = c.quiverKey;
    // One frame is enough for the whole move, and the third row shows that the hand also comes
    // back in one.
    r.Frame();
    Vector3 expected = c.atQuiver ? Rig::kCatch : Rig::kRest;
    EXPECT_LT((r.controller.localPosition() - expected).magnitude(), 1e-4f) << c.pointerY << " " << c.quiverKey;
    EXPECT_EQ(r.headset.handAtQuiver(), c.atQuiver);
  }
}

TEST(DesktopHeadset, WithoutARigInTheSceneTheHandRestsBeforeTheChestAndGoesToTheHip) {
  // No `TrackedRig` gives a rest or catch position here, so the headset's own constants have to
  // apply.
  Rig r(false);
  r.Frame();
  EXPECT_LT((r.controller.localPosition() - DesktopHeadset::kRestPosition).magnitude(), 1e-4f);
  r.controls.quiverKey = true;
  r.Frame();
  EXPECT_LT((r.controller.localPosition() - DesktopHeadset::kHipPosition).magnitude(), 1e-4f);
}

TEST(DesktopHeadset, TheBowPointsThroughThePointerAndTheRightButtonTurnsTheHead) {
  Rig r;
  r.Frame();
  EXPECT_LT((r.controller.forward() - Vector3::forward()).magnitude(), 1e-4f) << "the middle is straight ahead";
  r.controls.pointer = {1280, 360};
  r.Frame();
  EXPECT_GT(r.controller.forward().x, 0.4f);
  EXPECT_LT((r.head.forward() - Vector3::forward()).magnitude(), 1e-4f) << "the head stays without the right button";

  r.controls.rightButton = true;
  // The turn comes from the distance moved since the last frame, so the frame at 1280 has to run
  // first. With the right button held, 100 pixels turn the head 15 degrees, which is 0.15 degrees
  // a pixel.
  r.controls.pointer = {1280 + 100, 360};
  r.Frame();
  EXPECT_NEAR(r.headset.headYaw(), 100 * DesktopHeadset::kTurnPerPixel, 1e-4);
  EXPECT_NEAR(r.head.eulerAngles().y, 15.0f, 1e-2);
}

TEST(DesktopHeadset, TriggerAndKeysReachTheInputAsTheGameReadsThem) {
  Rig r;
  auto& input = r.world.Service<engine::Input>();
  r.controls.leftButton = true;
  r.controls.keys[static_cast<size_t>(engine::KeyCode::Escape)] = true;
  r.controls.pointer = {100, 200};
  r.controls.width = 800;
  r.controls.height = 600;
  r.Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Escape));
  EXPECT_EQ(input.mousePosition(), (Vector2{100, 200}));
  EXPECT_EQ(input.screenHeight(), 600);
  // No list of changes is given in this test. The release is found because the button was down in
  // the last frame and is up in this one.
  r.controls.leftButton = false;
  r.Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// A click or a key tapped and let go between two frames is a press and a release in the next
// frame, not nothing.
TEST(DesktopHeadset, APressAndReleaseBetweenTwoFramesReachTheInputBoth) {
  Rig r;
  auto& input = r.world.Service<engine::Input>();
  // `leftButton` itself stays false, so a comparison of one frame with the next would see nothing.
  // The ordered list is the only trace of the click, and both the press and the release have to
  // show in the same frame.
  r.controls.leftButtonChanges = {true, false};
  r.controls.keyChanges = {{engine::KeyCode::Escape, true}, {engine::KeyCode::Escape, false}};
  r.Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(input.GetKeyUp(engine::KeyCode::Escape));
  // With both lists empty, the next frame must show no new press and no key left held.
  r.controls.leftButtonChanges.clear();
  r.controls.keyChanges.clear();
  r.Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetKey(engine::KeyCode::Escape));
}

TEST(DesktopHeadset, HoldingRForASecondRecentresOncePerHold) {
  Rig r;
  int recentred = 0;
  r.world.Service<engine::HeadsetRig>().OnRecenter([&] { ++recentred; });
  r.controls.recenterKey = true;
  // 49 frames of 0.02 s make 0.98 s, just short of the second that is needed.
  for (int i = 0; i < 49; ++i) r.Frame();
  EXPECT_EQ(recentred, 0) << "0.98 s is not yet a long press";
  // The key is still held, now for 2.98 s in all, and the count has to stay at one.
  for (int i = 0; i < 100; ++i) r.Frame();
  EXPECT_EQ(recentred, 1);
  r.controls.recenterKey = false;
  // One frame with the key up ends the hold and lets the next one count.
  r.Frame();
  r.controls.recenterKey = true;
  // 51 frames make 1.02 s. The extra frame keeps the test clear of rounding, because 0.02f added
  // up 50 times need not reach exactly one second.
  for (int i = 0; i < 51; ++i) r.Frame();
  EXPECT_EQ(recentred, 2);
}

}  // namespace
