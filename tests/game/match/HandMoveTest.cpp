/*
 * Checks that a follower copies the world position and rotation of its focus on each of three
 * frames, while its own parent stands elsewhere and faces the other way.
 */
#include "game/match/HandMove.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {
namespace {

TEST(PoseFollower, TakesTheWorldPoseOfItsFocusEveryFrameWhateverItsOwnParent) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& head = world.CreateObject("Head");
  head.transform().setPosition({0.5f, 1.6f, 1});
  engine::GameObject& focus = world.CreateObject("Focus_LeftIK", &head.transform());
  focus.transform().setLocalPosition({-0.25f, -0.3f, 0.35f});
  focus.transform().setLocalRotation(engine::Quaternion::Euler(10, 0, 80));
  engine::GameObject& rig = world.CreateObject("Rig");
  rig.transform().setPosition({3, 0, -2});
  rig.transform().setRotation(engine::Quaternion::Euler(0, 180, 0));
  // The parent's offset and half turn make a mix-up of local and world values visible: the focus's
  // local position copied as local would put the hand at (3.25, -0.3, -2.35), not near (0.25, 1.3,
  // 1.35).
  engine::GameObject& hand = world.CreateObject("LeftHandTarget", &rig.transform());
  auto& follower = hand.AddComponent<HandMove>();
  follower.trans_Focus = &focus.transform();

  for (int frame = 0; frame < 3; ++frame) {
    // Moved before every step, so a pose kept from the frame before would fail.
    head.transform().Rotate({0, 30, 5});
    head.transform().Translate({0.1f, 0, 0});
    world.Step(0.02f);
    EXPECT_LT(engine::Vector3::Distance(hand.transform().position(), focus.transform().position()), 1e-4f);
    EXPECT_LT(engine::Quaternion::Angle(hand.transform().rotation(), focus.transform().rotation()), 0.05f);
  }
  EXPECT_EQ(follower.trans.get(), &hand.transform());
}

}  // namespace
}  // namespace game
