// The online range's avatar skeleton: the parts the match finds by path, a grown person's
// height, and the solver holding its hands at the focus points the rig's hands follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/FullBodyIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshPass.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextureCache.h"
#include "game/content/AvatarSkeleton.h"
#include "tests/engine/render/XvfbDisplay.h"

namespace game::content {
namespace {

using engine::Transform;
using engine::Vector3;

const std::string kNeck = "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck";
const std::string kHead = kNeck + "/Bip001 Head";
// Appends one bone per turn and stops after the one named by upTo: Arm("L", "Forearm") gives kNeck
// plus "/Bip001 L Clavicle/Bip001 L UpperArm/Bip001 L Forearm". A name that isn't in the list
// never matches, so the path then runs on to the hand.
std::string Arm(const char* side, const char* upTo) {
  std::string path = kNeck;
  for (const char* part : {"Clavicle", "UpperArm", "Forearm", "Hand"}) {
    path += std::string("/Bip001 ") + side + " " + part;
    if (std::string(part) == upTo) break;
  }
  return path;
}
std::string Toe(const char* side) {
  std::string b = std::string("Bip001 ") + side;
  return "Bip001/Bip001 Pelvis/" + b + " Thigh/" + b + " Calf/" + b + " Foot/" + b + " Toe0";
}

// Members initialise in the order they are declared: the world, then the object made in it, then
// the skeleton built under that object. Reordering them would use a world or a root that doesn't
// exist yet.
struct Avatar {
  engine::World world;
  engine::GameObject& root = world.CreateObject("Player01Avatar");
  Transform& skeleton;
  explicit Avatar(const engine::Quaternion& facing = {}, Vector3 at = {}) : skeleton(Place(root, at, facing)) {}
  static Transform& Place(engine::GameObject& root, Vector3 at, const engine::Quaternion& facing) {
    root.transform().SetPositionAndRotation(at, facing);
    return BuildAvatarSkeleton(root.transform());
  }
  // Throws rather than returning null, so a missing bone fails the test with its path in the
  // message, and EXPECT_NO_THROW can serve as an existence check.
  Transform& bone(const std::string& path) const {
    Transform* t = root.transform().Find(path);
    if (!t) throw std::runtime_error("no " + path);
    return *t;
  }
  // Measured in the root's own space, so one expectation holds wherever the avatar stands and
  // whichever way it faces.
  Vector3 local(const std::string& path) const { return root.transform().InverseTransformPoint(bone(path).position()); }
};

TEST(AvatarSkeleton, ThePartsTheMatchFindsHangWhereItLooks) {
  Avatar a;
  EXPECT_EQ(&a.skeleton, &a.bone("Bip001"));
  for (const std::string& path : {kHead + "/Focus_LeftIK", kHead + "/Focus_RightIK", Arm("L", "Hand") + "/Pos_Bow",
                                  Arm("R", "Hand"), std::string("Bip001/Bip001 Pelvis/Bip001 Spine/QuiverBelt")})
    EXPECT_NO_THROW(a.bone(path)) << path;
}

TEST(AvatarSkeleton, AGrownPersonStandsOnTheParentsOriginFacingItsForward) {
  // Turned half round and moved off the origin, so that local and world axes disagree: bones
  // placed in world space instead of under the root would miss the values below.
  Avatar a(engine::Quaternion::Euler(0, 180, 0), {3, 0, 10});
  EXPECT_NEAR(a.local(kHead + "/Bip001 HeadNub").y, kAvatarHeight, 0.01f);
  EXPECT_NEAR(std::min(a.local(Toe("L")).y, a.local(Toe("R")).y), 0, 0.05f);
  EXPECT_GT(a.local(Toe("L")).z, 0.05f) << "the toes point ahead";
  EXPECT_GT(a.local(kHead + "/Focus_LeftIK").z, 0.4f) << "the bow is held out ahead";
  Vector3 l = a.local(Arm("L", "Hand")), r = a.local(Arm("R", "Hand"));
  // The right hand is reflected by flipping its x before the comparison: x = 0.4 on the right
  // needs x = -0.4 on the left, at the same height and depth.
  EXPECT_LT(Vector3::Distance(l, {-r.x, r.y, r.z}), 1e-5f) << "the sides mirror";
  EXPECT_LT(l.x, -0.3f) << "the left hand hangs on the avatar's left";
}

TEST(AvatarSkeleton, TheSolverHoldsTheHandsAtTheHeadsFocusPoints) {
  Avatar a(engine::Quaternion::Euler(0, 90, 0), {-2, 0, 5});
  auto& ik = a.root.AddComponent<engine::FullBodyIK>();
  // The rig's hand targets copy the focus points every frame, as the online match binds them.
  Transform& left = a.world.CreateObject("LeftHandIK").transform();
  Transform& right = a.world.CreateObject("RightHandIK").transform();
  ik.leftArmTarget = left;
  ik.rightArmTarget = right;
  for (int frame = 0; frame < 3; ++frame) {
    // Copied before the step, so the solver works from where the head's focus points are in this
    // frame.
    left.SetPositionAndRotation(a.bone(kHead + "/Focus_LeftIK").position(), a.bone(kHead + "/Focus_LeftIK").rotation());
    right.SetPositionAndRotation(a.bone(kHead + "/Focus_RightIK").position(), a.bone(kHead + "/Focus_RightIK").rotation());
    a.world.Step(0.02f);
  }
  ASSERT_TRUE(ik.bound());
  EXPECT_LT(Vector3::Distance(a.bone(Arm("R", "Hand")).position(), right.position()), 1e-3f);
  // The bow arm is held straight: its focus is a little past full reach.
  Vector3 shoulder = a.bone(Arm("L", "UpperArm")).position(), hand = a.bone(Arm("L", "Hand")).position();
  // A target out of reach can't be met in position, so this arm is checked by its direction,
  // within half a degree, and then by its stretched length of 0.56 from upper arm to hand.
  EXPECT_LT(Vector3::Angle(hand - shoulder, left.position() - shoulder), 0.5f);
  EXPECT_NEAR(Vector3::Distance(shoulder, hand), 0.56f, 1e-3f);
}

// Run by hand (--gtest_also_run_disabled_tests, leak reports off for the GL driver) to see the two
// archers as the other headset sees them, written to $ARCHERY_SCREENSHOT_DIR (default /tmp).
TEST(AvatarSkeleton, DISABLED_WritesAPictureOfTwoArchers) {
  REQUIRE_DISPLAY();
  const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR");
  // A variable set to an empty string counts as unset; otherwise the picture would be written to
  // the root folder.
  std::string folder = dir && *dir ? dir : "/tmp";
  engine::DesktopWindow::Options options;
  // Nothing appears on screen; the window is opened for its GL context, which the offscreen target
  // and the gl calls below need.
  options.visible = false;
  std::string error;
  auto window = engine::DesktopWindow::Open(options, &error);
  ASSERT_TRUE(window) << error;

  engine::World world;
  std::vector<engine::Transform*> targets;
  for (auto [x, color] : {std::pair{-0.8f, engine::Color{0.85f, 0.2f, 0.15f}}, std::pair{0.8f, engine::Color{0.15f, 0.3f, 0.85f}}}) {
    engine::GameObject& avatar = world.CreateObject("Avatar");
    // The archer at x = -0.8 turns 60 degrees and faces partly away from the camera; the one at
    // 0.8 turns -150 and faces mostly toward it.
    avatar.transform().SetPositionAndRotation({x, 0, 3.5f}, engine::Quaternion::Euler(0, x < 0 ? 60.0f : -150.0f, 0));
    BuildAvatarSkeleton(avatar.transform());
    AddAvatarLook(avatar, color);
    auto& ik = avatar.AddComponent<engine::FullBodyIK>();
    ik.rightElbowPole = {1, 0.2f, -1};
    Transform& left = world.CreateObject("LeftHandIK").transform();
    Transform& right = world.CreateObject("RightHandIK").transform();
    ik.leftArmTarget = left;
    ik.rightArmTarget = right;
    Transform& head = *avatar.transform().Find(kHead);
    // Both archers share the world, so the second archer's steps also run the first one again,
    // with its targets still where they were left.
    for (int frame = 0; frame < 3; ++frame) {
      left.setPosition(head.Find("Focus_LeftIK")->position());
      right.setPosition(head.Find("Focus_RightIK")->position());
      world.Step(0.02f);
    }
  }
  engine::ViewCamera camera;
  camera.position = {0, 1.3f, 0};
  engine::OffscreenTarget target(camera.width, camera.height);
  engine::TextureCache textures;
  engine::MeshPass pass(textures);
  target.Bind();
  glClearColor(0.55f, 0.72f, 0.92f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pass.Draw(world, camera);
  EXPECT_TRUE(engine::PngFile::Write(folder + "/avatars.png", camera.width, camera.height, target.ReadPixels()));
}

}  // namespace
}  // namespace game::content
