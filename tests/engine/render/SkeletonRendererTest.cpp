// Avatars drawn as boxes from bone to bone: where the boxes lie, and that a window shows each
// avatar in its colour, the arms where the solver put them.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "engine/render/SkeletonRenderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/StickFigure.h"

namespace engine {
namespace {

struct Figure {
  GameObject& root;
  testsupport::StickBones bones;
  SkeletonRenderer& look;
  // The root comes first because the bones are built under it and the renderer is added to it. The
  // comma expression sets the root's position before the bones are built.
  Figure(World& world, Vector3 at, Color color)
      : root(world.CreateObject("Avatar")),
        bones((root.transform().setPosition(at), testsupport::BuildStickFigure(root.transform()))),
        look(root.AddComponent<SkeletonRenderer>()) {
    look.color = color;
  }
  Vector3 at(const char* bone) const { return bones.at(bone)->position(); }
};

// Boxes carry no bone names, so each is matched by its two ends to a bone and one of that bone's
// children.
TEST(SkeletonRenderer, ABoxRunsFromEachBoneToEachChildBone) {
  World world;
  Figure f(world, {1, 0, 2}, Color::red());
  // An override is keyed by the bone a box starts from; bones not listed here use the renderer's
  // common width.
  f.look.widths = {{"Bip001 Spine1", 0.3f}};
  world.CreateObject("Focus_LeftIK", f.bones.at("Bip001 Head")).transform().setLocalPosition({0, 0, 0.5f});
  std::vector<BoneBox> boxes = f.look.Boxes();
  // Root on pelvis has no length and the focus point is no bone: the spine's four and four an arm.
  ASSERT_EQ(boxes.size(), 12u);
  for (const BoneBox& b : boxes) {
    // A box's length runs along its own forward axis, so half of size.z to either side of the
    // centre gives its two ends.
    Vector3 half = b.rotation * Vector3::forward() * (b.size.z / 2);
    bool found = false;
    // The focus object is among the head's children too, so a box drawn to it would find a match
    // here. The count of 12 above is what rules it out.
    for (const auto& [name, bone] : f.bones)
      for (const Transform* child : bone->children())
        if (Vector3::Distance(b.centre - half, bone->position()) < 1e-5f &&
            Vector3::Distance(b.centre + half, child->position()) < 1e-5f) {
          found = true;
          float width = name == "Bip001 Spine1" ? 0.3f : f.look.width;
          EXPECT_FLOAT_EQ(b.size.x, width) << name;
          EXPECT_FLOAT_EQ(b.size.y, width) << name;
        }
    EXPECT_TRUE(found) << ToString(b.centre);
  }
}

struct Rgb {
  int r, g, b;
};

TEST(SkeletonRenderer, TheWindowDrawsEachAvatarInItsColourAsTheSolverPosesIt) {
  // GTEST_SKIP returns from the function it stands in, so the macro has to be used in the test
  // body itself and before the window is opened.
  REQUIRE_DISPLAY();
  std::string error;
  DesktopWindow::Options options;
  // The window stays hidden: it is opened for its GL context, and the drawing goes to the
  // off-screen target. Being declared before the GL objects, it is also destroyed after them.
  options.visible = false;
  options.width = 640;
  options.height = 480;
  auto window = DesktopWindow::Open(options, &error);
  ASSERT_TRUE(window) << error;

  World world;
  Figure red(world, {-0.7f, 0, 3}, {0.9f, 0.1f, 0.1f});
  Figure blue(world, {0.7f, 0, 3}, {0.1f, 0.2f, 0.9f});
  // The red archer at full draw: bow arm straight out toward the camera's left, string hand at the chin.
  auto& ik = red.root.AddComponent<FullBodyIK>();
  Transform& bowHand = world.CreateObject("LeftHandIK").transform();
  Transform& stringHand = world.CreateObject("RightHandIK").transform();
  // The targets are offsets from the bones in their rest pose, so they have to be read before the
  // step moves the arms.
  bowHand.setPosition(red.at("Bip001 L UpperArm") + Vector3{-0.45f, 0.3f, -0.2f});
  stringHand.setPosition(red.at("Bip001 Head") + Vector3{0.05f, -0.1f, -0.1f});
  ik.leftArmTarget = bowHand;
  ik.rightArmTarget = stringHand;
  ik.rightElbowPole = {1, 0.3f, 0.5f};
  // The step lets the solver pose the red figure, so it has to come before the drawing. The blue
  // one has no solver and keeps its rest pose. From here on red.at() returns the solved positions,
  // and the pixel checks look there.
  world.Step(0.02f);

  ViewCamera camera;
  camera.position = {0, 1.2f, 0};
  camera.width = options.width;
  camera.height = options.height;
  OffscreenTarget target(camera.width, camera.height);
  TextureCache textures;
  MeshPass pass(textures);
  target.Bind();
  // The background fits neither colour test below: it comes to about (140, 184, 235), with too
  // much green for red and too much red for blue.
  glClearColor(0.55f, 0.72f, 0.92f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pass.Draw(world, camera);
  std::vector<uint8_t> pixels = target.ReadPixels();
  // The picture is saved just when the variable is set; a normal run writes no file.
  if (const char* dir = std::getenv("ARCHERY_SCREENSHOT_DIR")) {
    EXPECT_TRUE(PngFile::Write(std::string(dir) + "/avatars.png", camera.width, camera.height, pixels));
  }

  auto at = [&](const Vector3& p) {
    auto screen = camera.WorldToScreen(p);
    EXPECT_TRUE(screen);
    // Screen y counts up from the bottom while the rows of the picture start at the top, so y is
    // turned over: screen y 0 is row 479 of 480.
    int x = static_cast<int>(screen->x), y = camera.height - 1 - static_cast<int>(screen->y);
    // Each pixel takes four bytes, of which the fourth is not used here. Pixel (10, 2) starts at
    // (2 * 640 + 10) * 4 = 5160.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(camera.width) + static_cast<size_t>(x)) * 4;
    return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
  };
  // The limits leave room for darker shades: the red figure's 0.9 is about 230 at full strength,
  // its 0.1 about 26.
  auto isRed = [](Rgb c) { return c.r > 120 && c.g < 60 && c.b < 60; };
  auto isBlue = [](Rgb c) { return c.b > 120 && c.r < 60; };
  auto middle = [](const Vector3& a, const Vector3& b) { return (a + b) * 0.5f; };
  EXPECT_TRUE(isRed(at(middle(red.at("Bip001 Spine"), red.at("Bip001 Spine1")))));
  EXPECT_TRUE(isBlue(at(middle(blue.at("Bip001 Spine"), blue.at("Bip001 Spine1")))));
  EXPECT_TRUE(isRed(at(middle(red.at("Bip001 L UpperArm"), red.at("Bip001 L Forearm"))))) << "the raised bow arm";
  EXPECT_TRUE(isRed(at(middle(red.at("Bip001 R Forearm"), red.at("Bip001 R Hand"))))) << "the string hand";
  EXPECT_TRUE(isBlue(at(middle(blue.at("Bip001 R Forearm"), blue.at("Bip001 R Hand"))))) << "the blue one stands in T";
  Rgb sky = at({0, 2.2f, 3});
  EXPECT_FALSE(isRed(sky) || isBlue(sky)) << "nothing above the heads";
}

}  // namespace
}  // namespace engine
