// The avatar solver: arms reaching with bones kept whole, elbows where the pole says, head and
// pelvis on their targets over the animation, and an avatar left standing when it is switched
// off, loses a target or lacks a bone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/StickFigure.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

using testsupport::kStickForearm;
using testsupport::kStickSpine;
using testsupport::kStickUpperArm;

// A stick figure with the solver on its root and one loose target object for each hand, the head
// and the pelvis. A test moves targets, calls Run so the solver poses the bones, then reads the
// bones' world positions and rotations back.
struct Avatar {
  World world;
  GameObject& root = world.CreateObject("Avatar");
  testsupport::StickBones bones;
  FullBodyIK* ik = nullptr;
  Transform& leftTarget = world.CreateObject("LeftHandIK").transform();
  Transform& rightTarget = world.CreateObject("RightHandIK").transform();
  Transform& headTarget = world.CreateObject("HeadIK").transform();
  Transform& pelvisTarget = world.CreateObject("PelvisIK").transform();

  // The root is turned before the figure is built beneath it, and targets are placed only once the
  // bones exist. The bone named by without is left out, so it must not be one that Rest looks up
  // below.
  explicit Avatar(std::string_view without = "", const Quaternion& facing = {}) {
    root.transform().setRotation(facing);
    bones = testsupport::BuildStickFigure(root.transform(), without);
    ik = &root.AddComponent<FullBodyIK>();
    ik->leftArmTarget = leftTarget;
    ik->rightArmTarget = rightTarget;
    ik->headTarget = headTarget;
    ik->pelvisTarget = pelvisTarget;
    // Starting with each target on its own bone means the solver has nothing to correct until a
    // test moves one, so a change in the pose comes from the target that was moved.
    Rest(leftTarget, "Bip001 L Hand");
    Rest(rightTarget, "Bip001 R Hand");
    Rest(headTarget, "Bip001 Head");
    Rest(pelvisTarget, "Bip001 Pelvis");
  }
  void Rest(Transform& target, std::string_view bone) { target.SetPositionAndRotation(at(bone), bones.at(std::string(bone))->rotation()); }
  // The name must be in bones, because the result of find is used without checking for the end.
  Transform& bone(std::string_view name) const { return *bones.find(name)->second; }
  Vector3 at(std::string_view name) const { return bone(name).position(); }
  void Run(int frames = 1) { testsupport::StepFrames(world, frames); }
  // Every bone's world position, to see that a pose stood still.
  std::map<std::string, Vector3> Pose() const {
    std::map<std::string, Vector3> pose;
    for (const auto& [name, t] : bones) pose[name] = t->position();
    return pose;
  }
};

float Dist(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }

// Walks the names in a and looks each up in b, where a missing bone throws. The tolerance is tight
// because the pose should have stood still rather than come out nearly the same.
void ExpectPoseEq(const std::map<std::string, Vector3>& a, const std::map<std::string, Vector3>& b, const char* why) {
  for (const auto& [name, p] : a) EXPECT_LT(Dist(p, b.at(name)), 1e-6f) << name << ": " << why;
}

TEST(FullBodyIK, AnArmKeepsItsBoneLengthsAndReachesAsFarAsTheyAllow) {
  Avatar a;
  const Vector3 shoulder = a.at("Bip001 R UpperArm");
  // One avatar goes through all the cases in order. The last repeats the first, to show that the
  // stretched, folded and zero-distance poses leave nothing behind that spoils the next solve.
  struct Case {
    Vector3 offset;  // from the shoulder
    const char* what;
  } cases[] = {
      {{0, 0, 0.4f}, "ahead, in reach"},
      {{0.3f, -0.2f, 0.1f}, "low and out, in reach"},
      {{-0.1f, 0.2f, 0.3f}, "across the face, in reach"},
      {{0, 0, 2}, "far ahead"},
      {{0.5f, -3, 1}, "far below"},
      {{0.52f, 0.15f, 0}, "just past full reach"},
      {{0.02f, 0, 0.01f}, "closer than the forearm can fold"},
      {{0, 0, 0}, "on the shoulder"},
      {{0, 0, 0.4f}, "ahead again"},
  };
  const Quaternion grip = Quaternion::Euler(10, 20, 30);
  for (const Case& c : cases) {
    a.rightTarget.SetPositionAndRotation(shoulder + c.offset, grip);
    a.Run();
    Vector3 s = a.at("Bip001 R UpperArm"), e = a.at("Bip001 R Forearm"), h = a.at("Bip001 R Hand");
    EXPECT_NEAR(Dist(s, e), kStickUpperArm, 1e-4f) << c.what;
    EXPECT_NEAR(Dist(e, h), kStickForearm, 1e-4f) << c.what;
    EXPECT_LT(Quaternion::Angle(a.bone("Bip001 R Hand").rotation(), grip), 0.1f) << c.what;
    float d = c.offset.magnitude();
    // A target exactly on the shoulder gives no direction, so there is no single right place for
    // the hand. Bone lengths and grip have still been checked above.
    if (d == 0) continue;
    // Two rigid bones reach no nearer than the difference of their lengths and no farther than the
    // sum. Outside that range the hand is expected on the line to the target, at the nearest
    // distance the arm allows: an offset of (0, 0, 2) puts it straight ahead at full stretch.
    float reach = Mathf::Clamp(d, kStickUpperArm - kStickForearm, kStickUpperArm + kStickForearm);
    EXPECT_LT(Dist(h, s + c.offset.normalized() * reach), 1e-3f) << c.what;
  }
}

TEST(FullBodyIK, TheElbowBendsTowardItsPoleInTheAvatarsOwnFrame) {
  // Turned to face +x, so a pole read in the world's frame would bend the elbow the wrong way.
  const Quaternion facing = Quaternion::Euler(0, 90, 0);
  for (Vector3 pole : {Vector3{0.5f, -1, 0}, Vector3::up(), Vector3::right(), Vector3{0, -1, -1}, Vector3{-1, 0.2f, 0}}) {
    Avatar a("", facing);
    a.ik->rightElbowPole = pole;
    const Vector3 shoulder = a.at("Bip001 R UpperArm");
    // Ahead and slightly down in the avatar's own frame. With the yaw of 90 degrees, ahead becomes
    // world +x.
    const Vector3 reachDir = facing * Vector3{0, -0.2f, 1}.normalized();
    // The distance of 0.4 leaves the arm slack, so the elbow has to stand off the line from
    // shoulder to hand.
    a.rightTarget.setPosition(shoulder + reachDir * 0.4f);
    a.Run();
    Vector3 elbow = a.at("Bip001 R Forearm") - shoulder;
    // With shoulder and hand fixed, the elbow can only move on a circle around the line between
    // them. Removing the part along that line leaves the direction in which it bends.
    Vector3 off = elbow - reachDir * Vector3::Dot(elbow, reachDir);
    Vector3 worldPole = facing * pole;
    // The pole gets the same projection, as only its part across the reach can steer the elbow. In
    // the avatar's frame the reach is about (0, -0.196, 0.981), so a pole of straight up becomes
    // about (0, 0.981, 0.196).
    Vector3 wanted = (worldPole - reachDir * Vector3::Dot(worldPole, reachDir)).normalized();
    EXPECT_GT(off.magnitude(), 0.1f) << ToString(pole) << ": the arm bends";
    EXPECT_GT(Vector3::Dot(off.normalized(), wanted), 0.999f) << ToString(pole);
    EXPECT_LT(Dist(a.at("Bip001 R Hand"), a.rightTarget.position()), 1e-3f) << ToString(pole);
  }
}

TEST(FullBodyIK, HeadAndPelvisFollowTheirTargetsOverTheAnimator) {
  Avatar a;
  // A clip that sways the spine and swings an arm, as the bow animations do under the solver.
  auto sway = AnimationClip::Create("Sway", 1, true);
  // Paths are spelled from the object with the Animator down through each parent, so they have to
  // follow the figure's hierarchy, in which the clavicle hangs from the neck.
  sway->AddCurve("Bip001/Bip001 Pelvis/Bip001 Spine", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 1, 40));
  sway->AddCurve("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm",
                 AnimatedProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 1, 90));
  auto controller = AnimatorController::Create("Avatar");
  controller->AddState("Sway", sway);
  // The Animator is added after the solver, yet the checks below need the solver's pose to be the
  // one that stands at the end of the frame.
  a.root.AddComponent<Animator>().setRuntimeAnimatorController(controller);

  const Quaternion pelvisTurn = Quaternion::Euler(5, 20, 0), headTurn = Quaternion::Euler(-15, 35, 10);
  a.pelvisTarget.SetPositionAndRotation({0.1f, 0.9f, 0.05f}, pelvisTurn);
  a.leftTarget.setPosition({-0.2f, 1.2f, 0.45f});
  struct Case {
    Vector3 head;
    bool reachable;
    const char* what;
  } cases[] = {
      {{0.2f, 1.3f, 0.3f}, true, "leaning forward"},
      {{-0.1f, 1.35f, 0.1f}, true, "to the left"},
      {{0.1f, 1.2f, 0.05f}, true, "straight down over the pelvis"},
      {{0.1f, 3, 0.05f}, false, "far overhead"},
  };
  for (const Case& c : cases) {
    a.headTarget.SetPositionAndRotation(c.head, headTurn);
    // Several frames let the clip write the spine and arm again and again, so an error that built
    // up from one solve to the next would show.
    a.Run(7);
    EXPECT_LT(Dist(a.at("Bip001 Pelvis"), a.pelvisTarget.position()), 1e-5f) << c.what;
    EXPECT_LT(Quaternion::Angle(a.bone("Bip001 Pelvis").rotation(), pelvisTurn), 0.1f) << c.what;
    EXPECT_LT(Quaternion::Angle(a.bone("Bip001 Head").rotation(), headTurn), 0.1f) << c.what;
    const char* chain[] = {"Bip001 Spine", "Bip001 Spine1", "Bip001 Neck", "Bip001 Head"};
    // Entry i of kStickSpine is the length from chain[i] to chain[i + 1], so four bones give three
    // links to check.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Dist(a.at(chain[i]), a.at(chain[i + 1])), kStickSpine[i], 1e-4f) << c.what;
    Vector3 spineRoot = a.at("Bip001 Spine");
    // When the target is out of reach, the head is expected on the line from the base of the spine
    // towards it, 0.45 away, with the chain drawn out straight.
    Vector3 expected = c.reachable ? c.head : spineRoot + (c.head - spineRoot).normalized() * 0.45f;
    EXPECT_LT(Dist(a.at("Bip001 Head"), expected), 1e-3f) << c.what;
    EXPECT_LT(Dist(a.at("Bip001 L Hand"), a.leftTarget.position()), 1e-3f) << c.what << ": the hand over the clip";
  }
}

TEST(FullBodyIK, SwitchedOffTheAvatarKeepsItsLastPose) {
  Avatar a;
  a.rightTarget.setPosition(a.at("Bip001 R UpperArm") + Vector3{0, -0.1f, 0.4f});
  a.headTarget.setPosition({0, 1.5f, 0.1f});
  a.Run();
  auto pose = a.Pose();
  a.ik->SetEnabled(false);
  // Three targets move while the solver is off. There is no Animator here to write the bones, so
  // the pose taken above has to match afterwards.
  a.rightTarget.setPosition({1, 2, 3});
  a.headTarget.setPosition({0.2f, 1.3f, 0.2f});
  a.pelvisTarget.setPosition({0, 0.5f, 0});
  a.Run(3);
  ExpectPoseEq(pose, a.Pose(), "while off");
  a.ik->SetEnabled(true);
  // A single frame is enough to catch up, with no easing from the old pose to the new targets.
  a.Run();
  EXPECT_LT(Dist(a.at("Bip001 Pelvis"), {0, 0.5f, 0}), 1e-5f) << "on again, it follows";
}

TEST(FullBodyIK, ADestroyedTargetLeavesItsChainAlone) {
  Avatar a;
  a.rightTarget.setPosition(a.at("Bip001 R UpperArm") + Vector3{0, -0.1f, 0.4f});
  a.Run();
  const Vector3 hand = a.at("Bip001 R Hand");
  a.world.Destroy(a.rightTarget.gameObject());
  a.world.Destroy(a.headTarget.gameObject());
  // One frame runs with the targets gone before the left one moves, so the right hand is checked
  // over three frames in all.
  a.Run();
  a.leftTarget.setPosition(a.at("Bip001 L UpperArm") + Vector3{0, 0, 0.3f});
  a.Run(2);
  // The arm is not pulled back to a rest pose or towards the origin: it stays where the last solve
  // put it.
  EXPECT_LT(Dist(a.at("Bip001 R Hand"), hand), 1e-6f);
  EXPECT_LT(Dist(a.at("Bip001 L Hand"), a.leftTarget.position()), 1e-3f) << "the other chains go on";
}

TEST(FullBodyIK, ASkeletonWithoutABoneIsReportedOnceAndLeftStanding) {
  // Capture starts before the avatar is built, so a report made while the component is being added
  // is counted too.
  LogCapture log;
  Avatar a("Bip001 L Forearm");
  auto pose = a.Pose();
  // These targets belong to chains that have all their bones. The pose check below shows that one
  // missing forearm stops the whole solver, not just the left arm.
  a.rightTarget.setPosition(a.at("Bip001 R UpperArm") + Vector3{0, -0.1f, 0.4f});
  a.pelvisTarget.setPosition({0, 0.8f, 0});
  a.Run(5);
  EXPECT_FALSE(a.ik->bound());
  ExpectPoseEq(pose, a.Pose(), "without a forearm");
  int reports = 0;
  // The comparison adds 1 for each line that names the bone, so five frames must still give a
  // total of one.
  for (const LogLine& line : log.lines()) reports += line.text.find("Bip001 L Forearm") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace engine
