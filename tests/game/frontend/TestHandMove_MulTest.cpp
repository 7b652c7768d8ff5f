/*
 * Checks that a networked hand copies the world position and rotation of its focus point on each
 * frame, although the two hang under different parents. It also checks that the follower picks up
 * the NetworkView on its own object.
 */
#include "game/frontend/TestHandMove_Mul.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"

namespace game {
namespace {

TEST(OnlineHandFollower, HoldsItsViewAndTakesTheFocusWorldPoseEveryFrame) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& head = world.CreateObject("Head");
  head.transform().setPosition({1, 1.6f, 2});
  head.transform().setRotation(engine::Quaternion::Euler(0, 90, 0));
  engine::GameObject& focus = world.CreateObject("Focus_RightIK", &head.transform());
  focus.transform().setLocalPosition({0.2f, -0.3f, 0.4f});
  engine::GameObject& rig = world.CreateObject("Rig");
  // The offset rig and the turned head make local and world poses differ, so copying local values
  // would miss the target.
  rig.transform().setPosition({-5, 0, 0});
  engine::GameObject& hand = world.CreateObject("RightHand", &rig.transform());
  auto& view = hand.AddComponent<engine::NetworkView>();
  auto& follower = hand.AddComponent<TestHandMove_Mul>();
  follower.trans_Focus = &focus.transform();

  world.Step(0.02f);
  EXPECT_EQ(follower.pv.get(), &view);
  EXPECT_LT(engine::Vector3::Distance(hand.transform().position(), focus.transform().position()), 1e-5f);
  // Turning only the head swings the focus with it, so the hand has to follow again.
  head.transform().Rotate({0, 45, 0});
  world.Step(0.02f);
  EXPECT_LT(engine::Vector3::Distance(hand.transform().position(), focus.transform().position()), 1e-5f);
  EXPECT_LT(engine::Quaternion::Angle(hand.transform().rotation(), focus.transform().rotation()), 0.01f);
}

}  // namespace
}  // namespace game
