#include <gtest/gtest.h>

#include "engine/platform/HeadsetRig.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class RecenterProbe : public Component {
  ENGINE_METHODS()
 public:
  explicit RecenterProbe(std::vector<std::string>* heard) : heard_(heard) {}
  void OnRecentered() { heard_->push_back(name()); }

 private:
  std::vector<std::string>* heard_;
};

const MethodTable& RecenterProbe::Methods() {
  static const MethodTable table = MethodTable().Add("OnRecentered", &RecenterProbe::OnRecentered);
  return table;
}

struct Rig : ::testing::Test {
  std::vector<std::string> heard;  // outlives the world
  World world;
  HeadsetRig& rig = world.Service<HeadsetRig>();
};

TEST_F(Rig, ReportedPosesMoveBoundTransformsLocallyOnlyWhenReported) {
  GameObject& origin = world.CreateObject("TrackingOrigin");
  origin.transform().setPosition({10, 0, 0});
  GameObject& head = world.CreateObject("Head", &origin.transform());
  rig.BindHead(head.transform());

  Quaternion turned = Quaternion::Euler(0, 30, 0);
  rig.SetHeadPose({0, 1.6f, 0}, turned);
  EXPECT_EQ(head.transform().localPosition(), Vector3::zero());  // not before the frame starts
  world.Step(0.02f);
  ExpectNear(head.transform().localPosition(), {0, 1.6f, 0});
  ExpectNear(head.transform().position(), {10, 1.6f, 0});
  EXPECT_GT(Quaternion::Dot(head.transform().localRotation(), turned), 0.9999f);

  // Scene code moves the transform; with no new report it keeps the scene's pose.
  head.transform().setLocalPosition({0, 0, 5});
  world.Step(0.02f);
  ExpectNear(head.transform().localPosition(), {0, 0, 5});

  rig.SetHeadPose({0, 1.5f, 0}, turned);
  world.Step(0.02f);
  ExpectNear(head.transform().localPosition(), {0, 1.5f, 0});
}

TEST_F(Rig, ABindingWaitsForTheFirstReportAndADestroyedTransformIsLetGo) {
  GameObject& hand = world.CreateObject("Controller");
  hand.transform().setLocalPosition({0.3f, 1, 0.2f});
  rig.BindController(hand.transform());
  world.Step(0.02f);
  ExpectNear(hand.transform().localPosition(), {0.3f, 1, 0.2f});

  rig.SetControllerPose({0.2f, 1.1f, 0.4f}, Quaternion::identity());
  world.Destroy(hand);
  world.Step(0.02f);  // applied, then destroyed at the frame's end
  rig.SetControllerPose({0, 0, 0}, Quaternion::identity());
  world.Step(0.02f);  // nothing left to move
  ExpectNear(rig.controllerPose().position, {0, 0, 0});
}

TEST_F(Rig, RecenterTakesOutTheHeadsYawOnceAtTheNextFrame) {
  int calls = 0;
  rig.OnRecenter([&] { ++calls; });
  GameObject& head = world.CreateObject("Head");
  rig.BindHead(head.transform());
  // Looking 90 degrees to the right and 20 down, standing one metre to the right of the origin.
  rig.SetHeadPose({1, 1.6f, 0}, Quaternion::Euler(20, 90, 0));
  rig.SetControllerPose({1, 1.2f, 0.5f}, Quaternion::Euler(0, 90, 0));
  world.Step(0.02f);

  rig.RequestRecenter();
  rig.RequestRecenter();
  EXPECT_EQ(calls, 0);
  world.Step(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(rig.recenterYaw(), 90.0f, 1e-3f);
  // The pitch stays; the heading is now straight ahead, for the bound transform too.
  ExpectNear(rig.headPose().rotation * Vector3::forward(), Quaternion::Euler(20, 0, 0) * Vector3::forward());
  ExpectNear(head.transform().forward(), Quaternion::Euler(20, 0, 0) * Vector3::forward());
  ExpectNear(rig.headPose().position, {0, 1.6f, 1});
  ExpectNear(rig.controllerPose().rotation * Vector3::forward(), Vector3::forward());

  // Later reports are taken relative to the new front.
  rig.SetHeadPose({0, 1.6f, 0}, Quaternion::Euler(0, 100, 0));
  world.Step(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(rig.headPose().rotation.eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(Rig, ComponentListenersAreCalledByNameAndDestroyedOnesSkipped) {
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  GameObject& c = world.CreateObject("c");
  GameObject& hidden = world.CreateObject("hidden");
  rig.OnRecenter(a.AddComponent<RecenterProbe>(&heard), "OnRecentered");
  rig.OnRecenter(b.AddComponent<RecenterProbe>(&heard), "OnRecentered");
  rig.OnRecenter(c.AddComponent<RecenterProbe>(&heard), "OnRecentered");
  rig.OnRecenter(hidden.AddComponent<RecenterProbe>(&heard), "OnRecentered");
  hidden.SetActive(false);
  world.Destroy(a);
  world.Step(0.02f);  // a is gone
  world.Destroy(b);   // b goes at the end of the next frame, after its start

  rig.RequestRecenter();
  world.Step(0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"c", "hidden"}));
}

TEST_F(Rig, RemovedListenersAreNotCalledEvenWhenRemovedDuringTheCall) {
  std::vector<int> order;
  HeadsetRig::ListenerId second = 0;
  rig.OnRecenter([&] {
    order.push_back(1);
    rig.RemoveRecenterListener(second);
    rig.OnRecenter([&] { order.push_back(4); });  // hears the next recentring only
  });
  second = rig.OnRecenter([&] { order.push_back(2); });
  HeadsetRig::ListenerId third = rig.OnRecenter([&] { order.push_back(3); });
  rig.RemoveRecenterListener(third);
  rig.RequestRecenter();
  world.Step(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1}));
  rig.RequestRecenter();
  world.Step(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 1, 4}));
}

}  // namespace
}  // namespace engine
