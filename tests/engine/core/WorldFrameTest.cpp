/*
 * Steps small worlds by hand and checks what their components hear, in which order, and how the
 * clock, physics steps, pausing, destruction and lookup by name behave. In many tests, recording
 * components append to a string vector the test owns, and the test compares that vector with the
 * expected sequence after World::Step. Others count calls in a component's field or read the world
 * directly. Creating a component already logs entries, so tests that compare a whole later
 * sequence clear the log first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Recorder.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using test::Recorder;

// Adds three coroutines and one scheduled call to what Recorder logs, so a single log shows where
// each falls among the ordinary callbacks. Each coroutine waits before it logs and loops forever,
// giving one entry per resumption and none at the moment it is started.
class FrameProbe : public Recorder {
  ENGINE_METHODS()
 public:
  using Recorder::Recorder;
  void Start() override {
    // The base call comes first, so "Start" is logged before anything the coroutines or the
    // scheduled call can add.
    Recorder::Start();
    StartCoroutine(EveryFrame());
    StartCoroutine(AtEndOfFrame());
    StartCoroutine(AfterPhysics());
    // The method is named by string, and Methods() below pairs that string with the member
    // function, so the two must be changed together.
    Invoke("Scheduled", 0.0f);
  }
  void Scheduled() { Add("Invoke"); }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      Add("Routine");
    }
  }
  Routine AtEndOfFrame() {
    for (;;) {
      co_await EndOfFrame();
      Add("EndOfFrame");
    }
  }
  Routine AfterPhysics() {
    for (;;) {
      co_await NextPhysicsStep();
      Add("AfterPhysics");
    }
  }
};

const MethodTable& FrameProbe::Methods() {
  static const MethodTable table = MethodTable().Add("Scheduled", &FrameProbe::Scheduled);
  return table;
}

TEST(WorldFrame, CallbacksComeInTheFrameOrder) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& go = world.CreateObject("probe");
  go.AddComponent<FrameProbe>(&log);
  // These two come from inside AddComponent, before any step; Start waits for the first Step.
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));

  log.clear();
  world.Step(0.02f);  // first frame: Start, then one physics step, then the rest
  // The zero-delay scheduled call runs in the first frame, between routines and late updates.
  EXPECT_EQ(log, (std::vector<std::string>{"Start", "FixedUpdate", "AfterPhysics", "Update", "Invoke", "LateUpdate",
                                           "OnGUI", "EndOfFrame"}));
  log.clear();
  world.Step(0.02f);
  // Start and the one-shot Invoke are gone. "Routine" shows up only now, because EveryFrame began
  // waiting during the first frame and NextFrame() resumes it in the one after.
  EXPECT_EQ(log, (std::vector<std::string>{"FixedUpdate", "AfterPhysics", "Update", "Routine", "LateUpdate", "OnGUI",
                                           "EndOfFrame"}));
}

TEST(WorldFrame, StartComesBeforeTheFirstUpdateEvenForLateComers) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  // An empty frame runs first, so the object joins a world that is already under way.
  world.Step(0.02f);
  world.CreateObject("late").AddComponent<Recorder>(&log);
  world.Step(0.02f);
  auto start = std::find(log.begin(), log.end(), "Start");
  auto update = std::find(log.begin(), log.end(), "Update");
  // std::find returns end() for a missing entry, so Start has to be found before its position
  // means anything.
  ASSERT_NE(start, log.end());
  EXPECT_LT(start, update);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
}

TEST(WorldFrame, DisabledComponentGetsStartWhenFirstEnabled) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  auto& rec = world.CreateObject("r").AddComponent<Recorder>(&log);
  // Disabled before the first step, while Start is still due; Awake and OnEnable have already run
  // in AddComponent.
  rec.SetEnabled(false);
  world.Step(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 0);
  rec.SetEnabled(true);
  world.Step(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
}

// A component that cannot start yet, under a holder, and the one change that lets it.
struct WaitCase {
  const char* name;
  // hold is called once before the first frame and release once after three frames. Both get the
  // holder, its child object and the component, and a case uses the one it needs.
  std::function<void(GameObject& holder, GameObject& object, Component& c)> hold, release;
};

class WaitingForStart : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitingForStart, StartsInTheFrameAfterTheChangeThatLetsIt) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& holder = world.CreateObject("holder");
  GameObject& object = world.CreateObject("object", &holder.transform());
  auto& rec = object.AddComponent<Recorder>(&log);
  GetParam().hold(holder, object, rec);
  // Three frames, not one, show that the start is held back for as long as the obstacle lasts and
  // is not just a frame late.
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 0);
  GetParam().release(holder, object, rec);
  world.Step(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
  // A further frame must leave the count at 1: a start that was held back is still given once.
  world.Step(0.02f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Start"), 1);
}

// In the last case the holder stays inactive and the object is moved out from under it. The
// object's own active flag was never cleared, so losing the inactive parent is enough. The names
// returned by the final lambda become part of the test names, so gtest needs them unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    WorldFrame, WaitingForStart,
    ::testing::Values(
        WaitCase{"Enabled", [](GameObject&, GameObject&, Component& c) { c.SetEnabled(false); },
                 [](GameObject&, GameObject&, Component& c) { c.SetEnabled(true); }},
        WaitCase{"ItsObjectActivated", [](GameObject&, GameObject& o, Component&) { o.SetActive(false); },
                 [](GameObject&, GameObject& o, Component&) { o.SetActive(true); }},
        WaitCase{"ItsParentActivated", [](GameObject& h, GameObject&, Component&) { h.SetActive(false); },
                 [](GameObject& h, GameObject&, Component&) { h.SetActive(true); }},
        WaitCase{"TakenFromUnderAnInactiveParent", [](GameObject& h, GameObject&, Component&) { h.SetActive(false); },
                 [](GameObject&, GameObject& o, Component&) { o.transform().SetParent(nullptr); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Keeps the deltaTime read inside FixedUpdate, which the test expects to be the fixed step and not
// the frame's length.
struct FixedCounter : Component {
  int steps = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++steps;
    seenDelta = time().deltaTime();
  }
};

TEST(WorldFrame, FixedStepsFollowTheScaledTimeOwed) {
  // The expected count is frames * frame * scale / fixed. With 0.05 s frames and a 0.02 s step,
  // one frame owes 2.5 steps; four owe 10, which is reached only if the half step carries over.
  // Dropping it would give 8.
  struct Case {
    float frame, scale, fixed;
    int frames, steps;
  };
  for (Case c : {Case{0.02f, 1, 0.02f, 50, 50}, Case{0.05f, 1, 0.02f, 4, 10}, Case{0.02f, 0.5f, 0.02f, 10, 5},
                 Case{0.02f, 0, 0.02f, 10, 0}, Case{0.01f, 1, 0.005f, 3, 6}}) {
    // A new world per row keeps one row's leftover time and scale out of the next.
    World world;
    world.time().setTimeScale(c.scale);
    world.time().setFixedDeltaTime(c.fixed);
    auto& counter = world.CreateObject("c").AddComponent<FixedCounter>();
    for (int i = 0; i < c.frames; ++i) world.Step(c.frame);
    EXPECT_EQ(counter.steps, c.steps) << c.frame << " s frames at scale " << c.scale;
    // At scale 0 no physics step runs and seenDelta keeps its initial 0, so there is nothing to
    // compare.
    if (c.steps) {
      EXPECT_FLOAT_EQ(counter.seenDelta, c.fixed);
    }
  }
}

TEST(WorldFrame, TimeReadings) {
  World world;
  world.time().setTimeScale(0.5f);
  // 50 frames of 0.02 s make 1.0 s unscaled and, at scale 0.5, 0.5 s scaled; a single frame's
  // delta is halved to 0.01 s.
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  EXPECT_EQ(world.time().frameCount(), 50);
  EXPECT_FLOAT_EQ(world.time().unscaledTime(), 1.0f);
  EXPECT_FLOAT_EQ(world.time().time(), 0.5f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.02f);
  // A stall is capped so that it does not owe a burst of physics steps.
  world.Step(5.0f);
  // The 5 s frame counts as a third of a second, which scale 0.5 turns into about 0.167 s;
  // uncapped it would be 2.5 s.
  EXPECT_NEAR(world.time().deltaTime(), 0.5f / 3.0f, 1e-6);
}

// Serves as the key by which ClassWide finds the value, with Initial() giving the value each world
// starts from.
struct Counter : ClassWideField<int> {
  static int Initial() { return 7; }
};

struct UsesClassWide : Component {
  void Update() override { ++ClassWide<Counter>(); }
};

TEST(WorldFrame, TwoWorldsKeepTheirOwnClassWideFields) {
  World a("a"), b("b");
  a.CreateObject("x").AddComponent<UsesClassWide>();
  b.CreateObject("x").AddComponent<UsesClassWide>();
  for (int i = 0; i < 3; ++i) a.Step(0.02f);
  b.Step(0.02f);
  // 7 plus three updates in one world, 7 plus one in the other. A value shared by both would read
  // 11 in each.
  EXPECT_EQ(a.ClassWide<Counter>(), 10);
  EXPECT_EQ(b.ClassWide<Counter>(), 8);
  EXPECT_EQ(a.objectCount(), b.objectCount());
}

TEST(WorldFrame, PauseReachesEveryComponentEvenDisabledOnes) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  world.CreateObject("a").AddComponent<Recorder>(&log, "a");
  world.CreateObject("b").AddComponent<Recorder>(&log, "b").SetEnabled(false);
  log.clear();
  // No step follows: the pause is delivered inside this call, in creation order.
  world.SetApplicationPaused(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Pause(true)", "b.Pause(true)"}));
}

struct Thrower : Component {
  void Update() override { throw std::runtime_error("boom"); }
};

TEST(WorldFrame, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  // Created first so that its Update throws before the recorder's turn comes; the exception must
  // not end the update pass.
  world.CreateObject("bad").AddComponent<Thrower>();
  world.CreateObject("good").AddComponent<Recorder>(&log);
  LogCapture capture;
  world.Step(0.02f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
  EXPECT_NE(std::find(log.begin(), log.end(), "Update"), log.end());
}

struct ReachesThroughDeadHandle : Component {
  Handle<GameObject> target;
  void Update() override { target->SetActive(false); }
};

TEST(WorldFrame, ReachingThroughADeadHandleIsAnErrorNotACrash) {
  World world;
  GameObject& gone = world.CreateObject("gone");
  auto& c = world.CreateObject("c").AddComponent<ReachesThroughDeadHandle>();
  c.target = &gone;
  world.Destroy(gone);
  // Lets the destruction finish before the capture begins, so the captured error comes from a
  // frame in which the object was already gone.
  world.Step(0.02f);
  LogCapture capture;
  world.Step(0.02f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "absent"));
}

// Adds a Recorder to its own object when it starts.
struct Spawner : Component {
  // Not owned; handed on to the Recorder that Start adds, so it has to outlive both.
  std::vector<std::string>* log;
  explicit Spawner(std::vector<std::string>* l) : log(l) {}
  void Start() override { gameObject().AddComponent<Recorder>(log, "added"); }
};

TEST(WorldFrame, AComponentAddedInStartStartsAndUpdatesInTheSameFrameButSkipsItsFirstPhysicsStep) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  world.CreateObject("spawner").AddComponent<Spawner>(&log);
  world.Step(0.02f);
  // The first two entries are logged inside AddComponent, while Spawner's Start is still running.
  // A 0.02 s frame owes one physics step, yet no "added.FixedUpdate" is expected.
  EXPECT_EQ(log, (std::vector<std::string>{"added.Awake", "added.OnEnable", "added.Start", "added.Update",
                                           "added.LateUpdate", "added.OnGUI"}));
}

// Destroys its targets in Update; a target later in the frame hears nothing more of it.
struct Destroyer : Component {
  std::vector<Object*> targets;
  void Update() override {
    for (Object* t : targets) world().Destroy(*t);
    // Emptied so that a later Update does not destroy the same pointers again. The list can
    // include this component's own object, so the line relies on the component staying allocated
    // until Update returns.
    targets.clear();
  }
};

TEST(WorldFrame, DestroyingDuringACallbackSilencesTheTargetForTheRestOfTheFrame) {
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world;
  GameObject& before = world.CreateObject("before");
  before.AddComponent<Recorder>(&log, "before");
  auto& destroyer = world.CreateObject("destroyer").AddComponent<Destroyer>();
  GameObject& after = world.CreateObject("after");
  after.AddComponent<Recorder>(&log, "after");
  auto& alone = world.CreateObject("kept").AddComponent<Recorder>(&log, "component");
  // Gets Start and the other first-frame entries out of the way before the log is cleared.
  world.Step(0.02f);
  log.clear();
  // Three whole objects and one lone component: "kept" loses its Recorder but stays in the world,
  // as the Find calls below confirm.
  destroyer.targets = {&before, &after, &alone, &destroyer.gameObject()};
  world.Step(0.02f);
  // The one ahead of the destroyer had its update; after the destroyer nobody hears anything.
  EXPECT_EQ(log, (std::vector<std::string>{"before.FixedUpdate", "after.FixedUpdate", "component.FixedUpdate",
                                           "before.Update", "before.OnDisable", "before.OnDestroy", "after.OnDisable",
                                           "after.OnDestroy", "component.OnDisable", "component.OnDestroy"}));
  EXPECT_TRUE(world.Find("kept"));
  EXPECT_FALSE(world.Find("destroyer"));
  log.clear();
  world.Step(0.02f);
  EXPECT_TRUE(log.empty());
}

struct OverridesUpdate : Component {
  int updates = 0;
  void Update() override { ++updates; }
};
// Declares nothing itself. A world that looked for callbacks only among the methods of the
// component's own class would leave updates at 0.
struct InheritsUpdate : OverridesUpdate {};

TEST(WorldFrame, ACallbackOverriddenInABaseClassIsStillCalled) {
  World world;
  auto& inherits = world.CreateObject("x").AddComponent<InheritsUpdate>();
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  EXPECT_EQ(inherits.updates, 3);
}

TEST(WorldFrame, ManyObjectsDestroyedInOneFrameLeaveTheOthersFoundInTheirOrder) {
  World world;
  std::vector<GameObject*> made;
  for (int i = 0; i < 9; ++i) {
    // Indices 2, 5 and 8 are kept and six objects go. The names repeat, so the tag is what tells
    // which object Find returned.
    GameObject& go = world.CreateObject(i % 3 == 2 ? "kept" : "gone");
    go.setTag("t" + std::to_string(i));
    made.push_back(&go);
  }
  for (GameObject* go : made)
    if (go->name() == "gone") world.Destroy(*go);
  // The count and the lookups below are taken after a step, once the destroyed objects have left
  // the world.
  world.Step(0.02f);
  EXPECT_EQ(world.objectCount(), 3u * 2);  // three objects, each with its transform
  EXPECT_EQ(world.Find("kept")->tag(), "t2");
  // The kept-objects scene is searched last, so moving the first one there leaves the next first.
  world.DontDestroyOnLoad(*world.Find("kept"));
  EXPECT_EQ(world.Find("kept")->tag(), "t5");
}

}  // namespace
}  // namespace engine
