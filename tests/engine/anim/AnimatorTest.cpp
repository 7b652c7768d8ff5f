/*
 * Steps a small world by fixed frames and checks what an Animator does with states, triggers, clip
 * time and events. Each test builds an Archer, whose constructor fills the clips, wires them into
 * a controller, stores that in the world's resources and loads it back onto the animator. Tests
 * then set triggers or call Play, advance time with Run, and read the outcome from the animator,
 * the driver's local z or the listener's list of calls. Nothing moves between calls to Run, so the
 * order of triggers, switches and steps in a test is what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Stepping.h"

namespace engine {
namespace {

// Counts the animation events the archer's clips send.
class ShotListener final : public Component {
  ENGINE_METHODS()
 public:
  void OnArrowLoosed() { calls.push_back("OnArrowLoosed"); }
  void OnStep() { calls.push_back("OnStep"); }
  std::vector<std::string> calls;
};

// The strings must match the names given to AddEvent, since a clip event carries only a name. The
// function-local static builds the table once, on the first call.
const MethodTable& ShotListener::Methods() {
  static const MethodTable table =
      MethodTable().Add("OnArrowLoosed", &ShotListener::OnArrowLoosed).Add("OnStep", &ShotListener::OnStep);
  return table;
}

// The archer: Idle (default) -> Charge on "Charge" from anywhere; Charge -> Shoot on "Release";
// Shoot plays once and returns to Idle. Charge moves the gauge driver's local z 0 -> 1 in 1 s.
struct Archer {
  // Members are initialised in the order they are declared, so world has to stay first: the
  // references below are bound to objects it creates.
  World world;
  GameObject& root = world.CreateObject("Archer");
  GameObject& gauge = world.CreateObject("Gauge", &root.transform());
  GameObject& driver = world.CreateObject("Driver", &gauge.transform());
  Animator& animator = root.AddComponent<Animator>();
  ShotListener& listener = root.AddComponent<ShotListener>();
  std::shared_ptr<AnimationClip> idle = AnimationClip::Create("Idle", 2, true);
  std::shared_ptr<AnimationClip> charge = AnimationClip::Create("Charge", 1);
  std::shared_ptr<AnimationClip> shoot = AnimationClip::Create("Shoot", 0.25f);

  Archer() {
    charge->AddCurve("Gauge/Driver", AnimatedProperty::LocalPositionZ, AnimationCurve::Linear(0, 0, 1, 1));
    // Runs from 1 to 0, so the gauge falls from where a full charge left it.
    shoot->AddCurve("Gauge/Driver", AnimatedProperty::LocalPositionZ, AnimationCurve::Linear(0, 1, 0.25f, 0));
    shoot->AddEvent(0.1f, "OnArrowLoosed");
    // The empty path animates the object that holds the Animator. Height rises by one unit a
    // second through the 2 s loop, so the root's y reads as the seconds spent in Idle.
    idle->AddCurve("", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 2, 2));
    auto controller = AnimatorController::Create("ArcherController");
    controller->AddState("Idle", idle);
    controller->AddState("Charge", charge);
    controller->AddState("Shoot", shoot);
    controller->AddAnyStateTransition("Charge", "Charge");
    controller->AddTransition("Charge", "Shoot", "Release");
    // Shoot needs no trigger to leave: reaching the end of its clip is the condition.
    controller->SetNextOnEnd("Shoot", "Idle");
    world.resources().Add("Animators/Archer", controller);
    animator.setRuntimeAnimatorController(world.resources().Load<AnimatorController>("Animators/Archer"));
  }
  void Run(int frames, float dt = 0.1f) { testsupport::StepFrames(world, frames, dt); }
  float z() const { return driver.transform().localPosition().z; }
};

TEST(Animator, ChargeTriggerDrivesTheGaugeFromZeroToOneOverTheClip) {
  Archer a;
  EXPECT_TRUE(a.animator.IsInState("Idle"));
  a.animator.SetTrigger("Charge");
  // Five frames of 0.1 s make 0.5 s. The trigger is taken within the first frame and that frame
  // still counts for Charge, otherwise z would be 0.4 here.
  a.Run(5);
  EXPECT_TRUE(a.animator.IsInState("Charge"));
  EXPECT_NEAR(a.z(), 0.5f, 1e-5);
  EXPECT_NEAR(a.animator.GetCurrentNormalizedTime(), 0.5f, 1e-5);
  EXPECT_FALSE(a.animator.IsTriggerSet("Charge"));  // used by the transition
  a.Run(5);
  EXPECT_NEAR(a.z(), 1, 1e-5);
  a.Run(5);  // a finished clip without a way out holds its last pose and keeps counting
  EXPECT_NEAR(a.z(), 1, 1e-5);
  EXPECT_TRUE(a.animator.IsInState("Charge"));
  // Fifteen frames are 1.5 s on a 1 s clip, so normalized time passes 1 while the pose stays
  // clamped at the last key.
  EXPECT_NEAR(a.animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-4);
  EXPECT_EQ(a.animator.firedTriggers(), (std::vector<std::string>{"Charge"}));
}

TEST(Animator, ATriggerWaitsForTheStateThatUsesItUnlessReset) {
  Archer a;
  a.animator.SetTrigger("Release");  // only Charge listens for it
  a.Run(3);
  EXPECT_TRUE(a.animator.IsInState("Idle"));
  EXPECT_TRUE(a.animator.IsTriggerSet("Release"));

  a.animator.SetTrigger("Charge");
  // Both triggers are pending, but only the move into Charge happens in this frame. Release waits
  // for the next one, so a single step never skips straight from Idle to Shoot here.
  a.Run(1);
  EXPECT_TRUE(a.animator.IsInState("Charge"));
  a.Run(1);  // the early Release is still there and is taken at once
  EXPECT_TRUE(a.animator.IsInState("Shoot"));

  Archer b;
  b.animator.SetTrigger("Release");
  // Takes back the pending trigger, so entering Charge finds no Release to act on and three frames
  // later the state is unchanged.
  b.animator.ResetTrigger("Release");
  b.animator.SetTrigger("Charge");
  b.Run(3);
  EXPECT_TRUE(b.animator.IsInState("Charge"));
  EXPECT_FALSE(b.animator.IsTriggerSet("Release"));
  // The record keeps every trigger set, used or not.
  EXPECT_EQ(b.animator.firedTriggers(), (std::vector<std::string>{"Release", "Charge"}));
}

TEST(Animator, ADisabledAnimatorHoldsItsPoseAndPlaceThenGoesOn) {
  Archer a;
  a.animator.SetTrigger("Charge");
  a.Run(3);
  a.animator.SetEnabled(false);
  a.animator.SetTrigger("Release");
  // A full second passes while disabled, enough to finish Charge had its clock run. Pose and time
  // must both still read 0.3.
  a.Run(10);
  EXPECT_NEAR(a.z(), 0.3f, 1e-5);
  EXPECT_TRUE(a.animator.IsInState("Charge"));
  EXPECT_NEAR(a.animator.GetCurrentNormalizedTime(), 0.3f, 1e-5);
  a.animator.SetEnabled(true);
  a.Run(1);
  EXPECT_TRUE(a.animator.IsInState("Shoot"));  // the trigger set while frozen still counts
}

TEST(Animator, SpeedScalesTheClipAndZeroHoldsIt) {
  Archer a;
  a.animator.setSpeed(2);
  a.animator.Play("Charge");
  // Two frames of 0.1 s at speed 2 advance the clip by 0.4 s.
  a.Run(2);
  EXPECT_NEAR(a.z(), 0.4f, 1e-5);
  a.animator.setSpeed(0);
  a.Run(2);
  EXPECT_NEAR(a.z(), 0.4f, 1e-5);
  a.world.time().setTimeScale(0.5f);
  a.animator.setSpeed(1);
  // Time scale 0.5 halves the two frames to 0.1 s in total, which takes the held 0.4 to 0.5.
  a.Run(2);
  EXPECT_NEAR(a.z(), 0.5f, 1e-5);  // scaled time
}

TEST(Animator, AFinishedClipMovesOnAndTheRestOfTheFrameBelongsToTheNextState) {
  Archer a;
  a.animator.Play("Shoot");
  a.Run(2, 0.15f);  // 0.3 s: Shoot (0.25 s) is over and Idle has run 0.05 s
  EXPECT_TRUE(a.animator.IsInState("Idle"));
  // Idle lasts 2 s, so 0.05 s into it is 0.025 in normalized time. Its y curve gives the same 0.05
  // as a height.
  EXPECT_NEAR(a.animator.GetCurrentNormalizedTime(), 0.05f / 2, 1e-5);
  EXPECT_NEAR(a.root.transform().localPosition().y, 0.05f, 1e-5);
  // The event at 0.1 s lies inside the first 0.15 s step, and the second step, which leaves the
  // state, must not send it again.
  EXPECT_EQ(a.listener.calls, (std::vector<std::string>{"OnArrowLoosed"}));
}

TEST(Animator, AZeroLengthStateLeavesInTheFrameItIsEntered) {
  Archer a;
  auto controller = AnimatorController::Create("Blink");
  controller->AddState("Flash");  // no clip
  controller->AddState("Rest", a.charge);
  controller->SetNextOnEnd("Flash", "Rest");
  a.animator.setRuntimeAnimatorController(controller);
  // Assigning a controller enters its first state at once, before any frame has run.
  EXPECT_TRUE(a.animator.IsInState("Flash"));
  a.Run(1);
  EXPECT_TRUE(a.animator.IsInState("Rest"));
  // Flash uses up no time, so the whole 0.1 s goes to Rest, which plays the charge clip and puts z
  // at 0.1.
  EXPECT_NEAR(a.z(), 0.1f, 1e-5);
}

TEST(Animator, LoopingEventsFireOncePerLoop) {
  Archer a;
  auto walk = AnimationClip::Create("Walk", 0.5f, true);
  walk->AddEvent(0, "OnStep");
  auto controller = AnimatorController::Create("Walker");
  controller->AddState("Walk", walk);
  a.animator.setRuntimeAnimatorController(controller);
  // 0.125 is exact in binary, so eight steps add up to 1.0 with no rounding, and the start of the
  // third loop falls inside the last frame.
  a.Run(8, 0.125f);  // 1 s: loops start at 0, 0.5 and 1.0
  EXPECT_EQ(a.listener.calls.size(), 3u);
  a.listener.calls.clear();
  // The limit on frame time is raised first, or the 50 s step would be cut short before it reached
  // the animator. At 0.5 s a loop it spans 100 loops, of which 4 may send their event.
  a.world.time().setMaximumDeltaTime(100);
  a.world.Step(50);  // a long stall plays a few loops' worth, not a hundred
  EXPECT_EQ(a.listener.calls.size(), 4u);
}

TEST(Animator, PlayingAnUnknownStateIsLoggedAndChangesNothing) {
  Archer a;
  // Starts the 1 s clip halfway through. After the failed Play, one more frame must carry on from
  // there: 0.5 + 0.1 = 0.6.
  a.animator.Play("Charge", 0.5f);
  LogCapture log;
  a.animator.Play("Chrage");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Chrage"));
  a.Run(1);
  EXPECT_TRUE(a.animator.IsInState("Charge"));
  EXPECT_NEAR(a.z(), 0.6f, 1e-5);
}

TEST(Animator, ParametersReadBackAndUnsetOnesAreZero) {
  Archer a;
  a.animator.SetFloat("Power", 0.75f);
  a.animator.SetBool("Aiming", true);
  a.animator.SetInteger("Arrows", 3);
  EXPECT_EQ(a.animator.GetFloat("Power"), 0.75f);
  EXPECT_TRUE(a.animator.GetBool("Aiming"));
  EXPECT_EQ(a.animator.GetInteger("Arrows"), 3);
  // Wind is never set, and reading it as a float or a bool gives the zero value.
  EXPECT_EQ(a.animator.GetFloat("Wind"), 0);
  EXPECT_FALSE(a.animator.GetBool("Wind"));
}

}  // namespace
}  // namespace engine
