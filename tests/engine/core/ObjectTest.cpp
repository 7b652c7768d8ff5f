/*
 * Puts small worlds through frames of 0.02 s and checks when objects and components wake, switch
 * on and off, move and die. Each test builds its own World, so no state passes between tests.
 * Where callback order matters, a Recorder on one object writes into a vector that the test
 * compares as a whole or from its end. Destruction takes effect only when Step ends a frame, so
 * those tests call Destroy, then Step, then read their handles.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using test::Recorder;

// Compares by component with an absolute tolerance, because turning through quaternions leaves
// small rounding errors that an exact match would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Objects, DestructionIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& parent = world.CreateObject("parent");
  GameObject& child = world.CreateObject("child", &parent.transform());
  child.AddComponent<Recorder>(&log);
  Handle<GameObject> hp(parent), hc(child);
  Handle<Recorder> hr(child.GetComponent<Recorder>());
  // Only the parent is named here; the child and the child's component must go with it.
  world.Destroy(parent);
  EXPECT_TRUE(hp && hc && hr);  // still there until the frame ends
  world.Step(0.02f);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  EXPECT_EQ(log.back(), "OnDestroy");
  // The last two entries are read from the end, so OnDisable has to come directly before
  // OnDestroy.
  EXPECT_EQ(*(log.end() - 2), "OnDisable");
}

TEST(Objects, DelayedDestroyWaitsScaledSeconds) {
  World world;
  Handle<GameObject> h(world.CreateObject("arrow"));
  world.Destroy(*h, 2.5f);
  int frames = 0;
  // The cap ends the loop if the object never dies. 2.5 s at 0.02 s a frame is 125 frames.
  while (h && frames < 1000) {
    world.Step(0.02f);
    ++frames;
  }
  EXPECT_EQ(frames, 125);
}

TEST(Objects, ASlotReusedLaterDoesNotReviveOldHandles) {
  World world;
  Handle<GameObject> old(world.CreateObject("a"));
  world.Destroy(*old);
  world.Step(0.02f);
  // Created after the frame that removed "a", so it is free to take the same slot. The old handle
  // must still read absent, while a new handle finds the new object.
  GameObject& fresh = world.CreateObject("b");
  EXPECT_FALSE(old);
  EXPECT_EQ(Handle<GameObject>(fresh).get(), &fresh);
}

TEST(Objects, ActiveInHierarchyAndCallbacks) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& root = world.CreateObject("root");
  GameObject& child = world.CreateObject("child", &root.transform());
  child.AddComponent<Recorder>(&log);
  root.SetActive(false);
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  // The child is already inactive through its parent, so this logs no second OnDisable. It does
  // clear the child's own flag, which is why switching the root back on brings no OnEnable.
  child.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
  child.SetActive(true);
  EXPECT_EQ(log.back(), "OnEnable");
}

TEST(Objects, ReparentingUnderAnInactiveObjectDeactivatesTheWholeSubtree) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  GameObject& mover = world.CreateObject("mover");
  GameObject& leaf = world.CreateObject("leaf", &mover.transform());
  leaf.AddComponent<Recorder>(&log);
  // Drops the Awake and OnEnable from setup, so the log holds just what the moves cause.
  log.clear();
  // The Recorder sits one level below the moved object, so the change has to travel down the
  // subtree to be seen.
  mover.transform().SetParent(&hidden.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
  mover.transform().SetParent(nullptr);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_EQ(log.back(), "OnEnable");
  hidden.SetActive(true);
  // With the new parent active, the same move changes nobody's activity.
  mover.transform().SetParent(&hidden.transform());
  EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST(Objects, AnObjectMadeInactiveWakesOnFirstActivation) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& root = world.CreateObject("root");
  root.SetActive(false);
  GameObject& child = world.CreateObject("child", &root.transform());
  child.AddComponent<Recorder>(&log);
  // Even Awake is held back while a parent is inactive, not just OnEnable.
  EXPECT_TRUE(log.empty());
  root.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
}

// Looks for a Recorder on the same object while waking. The template adds that Recorder after this
// component, so the flag is true only if waking waits until the builder has finished.
struct NeedsSibling : Component {
  bool sawSibling = false;
  void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
};

TEST(Objects, TemplatesWakeAfterTheWholeTreeIsBuilt) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  world.resources().AddTemplate("Prefab/Thing", [&log](GameObject& root) {
    root.AddComponent<NeedsSibling>();
    root.AddComponent<Recorder>(&log);
    root.setTag("Target");
    root.world().CreateObject("Tip", &root.transform()).transform().setLocalPosition({0, 0, 1});
  });
  GameObject* made = world.Instantiate("Prefab/Thing", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Thing(Clone)");
  EXPECT_TRUE(made->GetComponent<NeedsSibling>()->sawSibling);
  // A yaw of 90 degrees turns the local +z offset into +x: (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
  ExpectNear(made->transform().Find("Tip")->position(), {2, 2, 3});

  LogCapture capture;
  EXPECT_EQ(world.Instantiate("Prefab/Missing", {}, {}), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Prefab/Missing"));
}

TEST(Objects, TransformsComposeThroughParents) {
  World world;
  GameObject& a = world.CreateObject("a");
  a.transform().setPosition({10, 0, 0});
  a.transform().setRotation(Quaternion::Euler(0, 90, 0));
  a.transform().setLocalScale({2, 2, 2});
  GameObject& b = world.CreateObject("b", &a.transform());
  b.transform().setLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by the parent's 10
  // to x = 12.
  ExpectNear(b.transform().position(), {12, 0, 0});
  // A direction takes the parent's turn but not its scale, so it stays one unit long.
  ExpectNear(b.transform().forward(), {1, 0, 0});
  ExpectNear(a.transform().InverseTransformPoint(b.transform().position()), {0, 0, 1});

  // Re-parenting keeps the world pose unless told otherwise.
  GameObject& c = world.CreateObject("c");
  c.transform().setPosition({0, 5, 0});
  c.transform().SetParent(&b.transform());
  ExpectNear(c.transform().position(), {0, 5, 0});
  c.transform().SetParent(nullptr, true);
  ExpectNear(c.transform().position(), {0, 5, 0});
  // Passing false keeps the local pose instead. The local height 5 is doubled by a's scale to 10
  // and added to b's position (12, 0, 0).
  c.transform().SetParent(&b.transform(), false);
  ExpectNear(c.transform().localPosition(), {0, 5, 0});
  ExpectNear(c.transform().position(), {12, 10, 0});

  // The path starts below a and does not include a's own name.
  EXPECT_EQ(a.transform().Find("b/c"), &c.transform());
  EXPECT_EQ(a.transform().Find("b/x"), nullptr);
}

TEST(Objects, RotateAboutOwnAxesAndLookAt) {
  World world;
  Transform& t = world.CreateObject("t").transform();
  t.Rotate({0, 90, 0});
  t.Rotate({-90, 0, 0});  // pitch up about the turned object's own x axis
  // Only a turn about its own axis gives this. After the yaw, forward is (1, 0, 0), and a turn
  // about the world's x axis would leave it there.
  ExpectNear(t.forward(), {0, 1, 0});
  t.setPosition({1, 1, 1});
  // The target lies straight ahead along +z, so the earlier tilt must be gone completely.
  t.LookAt({1, 1, 5});
  ExpectNear(t.forward(), {0, 0, 1});
  ExpectNear(t.eulerAngles(), {0, 0, 0});
}

TEST(Objects, FindSeesActiveObjectsOnly) {
  World world;
  GameObject& rig = world.CreateObject("Rig");
  GameObject& head = world.CreateObject("Head", &rig.transform());
  head.setTag("MainCamera");
  EXPECT_EQ(world.Find("Head"), &head);
  EXPECT_EQ(world.Find("Rig/Head"), &head);
  EXPECT_EQ(world.FindWithTag("MainCamera"), &head);
  rig.SetActive(false);
  EXPECT_EQ(world.Find("Head"), nullptr);
  // A search from a transform still finds the child that the world's search now passes over.
  EXPECT_EQ(rig.transform().Find("Head"), &head.transform());
}

TEST(Objects, DestroyingAComponentLeavesTheObject) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& go = world.CreateObject("go");
  Handle<Recorder> rec(go.AddComponent<Recorder>(&log));
  world.Destroy(*rec);
  world.Step(0.02f);
  EXPECT_FALSE(rec);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(log.back(), "OnDestroy");
}

}  // namespace
}  // namespace engine
