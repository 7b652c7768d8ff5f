/*
 * Checks on which frame coroutines and calls by name run, and what stops them. The fixture gives a
 * test a fresh world with one Timed component, whose routines leave strings in marks and whose
 * plain methods add to calls. StepUntilMark advances the world in 0.02 s frames and returns how
 * many it took, so a wait can be compared with an exact frame count. Calls by name go through the
 * table that Methods returns.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

class Timed : public Component {
  ENGINE_METHODS()
 public:
  std::vector<std::string> marks;
  bool flag = false;
  int calls = 0;
  // The mark is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary would dangle once the routine is suspended.
  Routine WaitThenMark(float seconds, std::string mark) {
    co_await Wait(seconds);
    marks.push_back(mark);
  }
  Routine WaitRealThenMark(float seconds) {
    co_await WaitRealtime(seconds);
    marks.push_back("real");
  }
  Routine Inner() {
    marks.push_back("inner-start");
    co_await Wait(0.1f);
    marks.push_back("inner-end");
  }
  Routine Outer() {
    // Outer goes no further until Inner has run to its end, including Inner's own wait.
    co_await Inner();
    marks.push_back("outer-after");
    // Reads the flag through this, so a test can release the routine from outside by setting it.
    co_await Until([this] { return flag; });
    marks.push_back("flag");
  }
  Routine DeactivatesItsObject() {
    marks.push_back("before");
    // Stops the very routine that is running, so the wait below is never resumed and "after" is
    // never marked.
    gameObject().SetActive(false);
    co_await NextFrame();
    marks.push_back("after");
  }
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  void Tick() { ++calls; }
  void Named() { ++calls; }
  void TakesInt(int32_t n) { calls += n; }
};

// Only methods listed here can be reached by name. Named is left out, and the test of refused
// names depends on that.
const MethodTable& Timed::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("Tick", &Timed::Tick)
                                       .Add("TakesInt", &Timed::TakesInt)
                                       .Add("WaitThenMark", &Timed::WaitThenMark);
  return table;
}

struct Fixture : ::testing::Test {
  World world;
  // Members are initialized in the order they are declared, so world has to stay above go, and go
  // above timed.
  GameObject& go = world.CreateObject("timed");
  Timed& timed = go.AddComponent<Timed>();
  // Steps before it looks, so the count starts at 1, even for a mark that was already there.
  // Returns -1 if the limit passes without the mark.
  int StepUntilMark(const std::string& mark, int limit = 100000) {
    for (int i = 1; i <= limit; ++i) {
      world.Step(0.02f);
      if (std::find(timed.marks.begin(), timed.marks.end(), mark) != timed.marks.end()) return i;
    }
    return -1;
  }
};

using Routines = Fixture;

TEST_F(Routines, WaitsEndOnTheFrameTheirTimeIsReached) {
  timed.StartCoroutine(timed.WaitThenMark(1.0f, "done"));
  EXPECT_EQ(StepUntilMark("done"), 50);
}

TEST_F(Routines, ScaledWaitsStretchUnderATimeScaleAndRealtimeOnesDoNot) {
  world.time().setTimeScale(0.01f);
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "scaled"));
  timed.StartCoroutine(timed.WaitRealThenMark(0.1f));
  // Real time ignores the scale: 0.1 s at 0.02 s a frame is 5 frames. Those 5 also count towards
  // the scaled wait, which leaves 495 for the next line.
  EXPECT_EQ(StepUntilMark("real"), 5);
  EXPECT_EQ(StepUntilMark("scaled"), 495);  // 0.1 s at 0.0002 s a frame: 500 frames in all
}

TEST_F(Routines, NestedRoutinesAndPredicates) {
  timed.StartCoroutine(timed.Outer());
  EXPECT_EQ(timed.marks, (std::vector<std::string>{"inner-start"}));  // runs at once up to its first wait
  // Inner's 0.1 s takes 5 frames, and Outer goes on in the same frame that Inner ends.
  EXPECT_EQ(StepUntilMark("outer-after"), 5);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_EQ(timed.marks.back(), "outer-after");
  timed.flag = true;
  EXPECT_EQ(StepUntilMark("flag"), 1);
}

TEST_F(Routines, DeactivationStopsThemAndDisablingDoesNot) {
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "a"));
  // A disabled component's routine keeps its timing and still ends on frame 5.
  timed.SetEnabled(false);
  EXPECT_EQ(StepUntilMark("a"), 5);

  timed.SetEnabled(true);
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "b"));
  // No frame runs between these two calls, yet the routine is gone and reactivation does not bring
  // it back. The 20 frames below are four times what the wait needed.
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(StepUntilMark("b", 20), -1);
  EXPECT_EQ(world.scheduler().runningRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsThereForGood) {
  timed.StartCoroutine(timed.DeactivatesItsObject());
  // The count is already zero before any frame has run, because the routine ended inside
  // StartCoroutine.
  EXPECT_EQ(world.scheduler().runningRoutineCount(), 0u);
  go.SetActive(true);
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_EQ(timed.marks, (std::vector<std::string>{"before"}));
}

TEST_F(Routines, StoppedByHandleByNameOrAll) {
  Coroutine one = timed.StartCoroutine(timed.WaitThenMark(0.1f, "one"));
  timed.StartCoroutine("named", timed.WaitThenMark(0.1f, "named"));
  // Left running to show that stopping by handle or by name takes only the routine meant.
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "kept"));
  timed.StopCoroutine(one);
  timed.StopCoroutine("named");
  EXPECT_EQ(StepUntilMark("kept"), 5);
  EXPECT_EQ(timed.marks, (std::vector<std::string>{"kept"}));
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "x"));
  timed.StopAllCoroutines();
  EXPECT_EQ(StepUntilMark("x", 20), -1);
}

TEST_F(Routines, DieWithTheirComponent) {
  timed.StartCoroutine(timed.WaitThenMark(0.1f, "never"));
  world.Destroy(timed);
  world.Step(0.02f);
  EXPECT_EQ(world.scheduler().runningRoutineCount(), 0u);
}

class Ticker : public Component {
  ENGINE_METHODS()
 public:
  // The counter belongs to the test, so it can still be read after the component has died.
  explicit Ticker(int* ticks) : ticks_(ticks) {}
  void Tick() { ++*ticks_; }

 private:
  int* ticks_;
};

const MethodTable& Ticker::Methods() {
  static const MethodTable table = MethodTable().Add("Tick", &Ticker::Tick);
  return table;
}

TEST(ScheduledCalls, DieWithTheirComponentAndPassToNoLaterOne) {
  World world;
  int ticks = 0;
  GameObject& go = world.CreateObject("ticker");
  go.AddComponent<Ticker>(&ticks).InvokeRepeating("Tick", 0.1f, 0.1f);
  world.Destroy(*go.GetComponent<Ticker>());
  // This frame is shorter than the 0.1 s delay, so the old component dies before its first tick.
  world.Step(0.02f);
  auto& next = go.AddComponent<Ticker>(&ticks);  // may well take the old one's place in memory
  EXPECT_FALSE(next.IsInvoking());
  // 0.4 s is long enough for several ticks, had the old schedule passed to the new component.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_EQ(ticks, 0);
}

TEST_F(Routines, AnInactiveObjectCannotStartOne) {
  go.SetActive(false);
  LogCapture capture;
  // A refused start returns a Coroutine that reads as false, and logs an error.
  EXPECT_FALSE(timed.StartCoroutine(timed.WaitThenMark(0.0f, "x")));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
  LogCapture capture;
  timed.StartCoroutine(timed.Throws());
  // The routine passes its NextFrame wait here and throws; the exception must not leave Step.
  world.Step(0.02f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine failed"));
  EXPECT_EQ(world.scheduler().runningRoutineCount(), 0u);
}

TEST_F(Routines, ScheduledCallsByName) {
  timed.Invoke("Tick", 0.1f);
  EXPECT_TRUE(timed.IsInvoking("Tick"));
  // Four frames make 0.08 s, short of the 0.1 s delay; the fifth reaches it.
  for (int i = 0; i < 4; ++i) world.Step(0.02f);
  EXPECT_EQ(timed.calls, 0);
  world.Step(0.02f);
  EXPECT_EQ(timed.calls, 1);
  EXPECT_FALSE(timed.IsInvoking("Tick"));

  timed.Invoke("Tick", 0.1f);
  timed.CancelInvoke("Tick");
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_EQ(timed.calls, 1);

  // With no delay the first call comes in the next frame, and the three due times below bring
  // calls from 1 to 4.
  timed.InvokeRepeating("Tick", 0.0f, 0.1f);
  for (int i = 0; i < 10; ++i) world.Step(0.02f);  // due at 0.30, 0.40, 0.50: frames end at 0.32 .. 0.50
  EXPECT_EQ(timed.calls, 4);
  timed.CancelInvoke();
  EXPECT_FALSE(timed.IsInvoking());
}

TEST_F(Routines, UnlistedNamesAndWrongArgumentsAreRefused) {
  LogCapture capture;
  timed.Invoke("Named", 0.0f);  // not in the table
  world.Step(0.02f);
  EXPECT_EQ(timed.calls, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"Named\""));

  // A float is not converted to the int32_t parameter, and a missing argument is refused in the
  // same way.
  EXPECT_EQ(timed.CallByName("TakesInt", {3.0f}), CallResult::WrongArguments);
  EXPECT_EQ(timed.CallByName("TakesInt", {}), CallResult::WrongArguments);
  EXPECT_EQ(timed.CallByName("TakesInt", {int32_t{3}}), CallResult::Called);
  EXPECT_EQ(timed.calls, 3);
  // A listed routine called by name is started under its name.
  EXPECT_EQ(timed.CallByName("WaitThenMark", {0.0f, std::string("by-name")}), CallResult::Called);
  EXPECT_EQ(StepUntilMark("by-name"), 1);
}

TEST_F(Routines, MessagesReachEveryListingComponentOfTheNamedObject) {
  // Lists no methods, so the message has to pass it by and still count as delivered.
  struct Other : Component {};
  go.AddComponent<Other>();
  EXPECT_TRUE(world.SendMessage("timed", "Tick"));
  EXPECT_EQ(timed.calls, 1);
  LogCapture capture;
  EXPECT_FALSE(world.SendMessage("nobody", "Tick"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "nobody"));
}

}  // namespace
}  // namespace engine
