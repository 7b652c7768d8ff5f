/*
 * Checks when scenes replace, join or wait for one another. The fixture registers four scenes,
 * each building a single root object named after it, so finding "TitleRoot" shows that Title was
 * built. Loads asked for between frames happen at once; those asked for during a frame wait for
 * its end. Background loads advance only as Step runs frames.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

struct Scenes : ::testing::Test {
  World world;
  Scenes() {
    // Build indexes follow this order, Splash being 0 and Title 1, and the tests use those
    // numbers. The builder keeps its own copy of the name because it runs long after the loop.
    for (const char* name : {"Splash", "Title", "Lobby", "Loading"})
      world.scenes().Register(name, [name = std::string(name)](World& w, Scene&) { w.CreateObject(name + "Root"); });
  }
};

TEST_F(Scenes, ADirectLoadReplacesAllButKeptObjects) {
  world.scenes().LoadScene(0);
  Handle<GameObject> splashRoot(world.Find("SplashRoot"));
  GameObject& kept = world.CreateObject("Kept");
  world.DontDestroyOnLoad(kept);
  Handle<GameObject> keptHandle(kept);
  // Without this, the later check that the root is gone would also pass if it had never been
  // built.
  ASSERT_TRUE(splashRoot);

  LogCapture capture;
  world.scenes().LoadScene("Title");
  EXPECT_FALSE(splashRoot);
  EXPECT_TRUE(keptHandle);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Title");
  EXPECT_EQ(world.scenes().GetActiveScene().buildIndex(), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "\"Title\""));
  EXPECT_NE(world.Find("Kept"), nullptr);
}

struct LoadsInUpdate : Component {
  void Update() override { world().scenes().LoadScene("Lobby"); }
};

TEST_F(Scenes, ALoadAskedForInAFrameHappensAtItsEnd) {
  world.scenes().LoadScene("Title");
  world.CreateObject("loader").AddComponent<LoadsInUpdate>();
  world.Step(0.02f);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Lobby");
  // The loader was created in Title, so it goes when Lobby replaces that scene.
  EXPECT_EQ(world.Find("loader"), nullptr);
}

TEST_F(Scenes, AdditiveLoadsKeepTheActiveScene) {
  world.scenes().LoadScene("Title");
  world.scenes().LoadScene("Lobby", LoadSceneMode::Additive);
  EXPECT_EQ(world.scenes().sceneCount(), 2);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Title");
  EXPECT_NE(world.Find("LobbyRoot"), nullptr);
  EXPECT_NE(world.Find("TitleRoot"), nullptr);
}

TEST_F(Scenes, BackgroundLoadHoldsAtNineTenthsUntilAllowed) {
  world.scenes().LoadScene("Loading");
  world.scenes().setBackgroundLoadSeconds(0.2);
  auto load = world.scenes().LoadSceneAsync("Lobby");
  load->allowSceneActivation = false;
  float last = 0;
  // These 50 frames last 1 s, five times the load time, so only the missing permission can be
  // holding the load back.
  for (int i = 0; i < 50; ++i) {
    world.Step(0.02f);
    // Progress may stand still but must never fall.
    EXPECT_GE(load->progress(), last);
    last = load->progress();
  }
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Loading");
  load->allowSceneActivation = true;
  world.Step(0.02f);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(world.scenes().GetActiveScene().name(), "Lobby");
}

struct AwaitsLoad : Component {
  bool resumed = false;
  Routine Go() {
    // The load is kept in a local, which lives in the coroutine's frame until the wait is over.
    auto load = world().scenes().LoadSceneAsync("Title", LoadSceneMode::Additive);
    co_await load;
    resumed = true;
  }
};

TEST_F(Scenes, ARoutineAwaitsABackgroundLoad) {
  world.scenes().LoadScene("Lobby");
  world.scenes().setBackgroundLoadSeconds(0.1);
  GameObject& go = world.CreateObject("waiter");
  world.DontDestroyOnLoad(go);
  auto& waiter = go.AddComponent<AwaitsLoad>();
  waiter.StartCoroutine(waiter.Go());
  int frames = 0;
  // The cap ends the test if the routine is never resumed.
  while (!waiter.resumed && frames < 100) {
    world.Step(0.02f);
    ++frames;
  }
  EXPECT_TRUE(waiter.resumed);
  EXPECT_EQ(frames, 6);  // 0.9 reached in frame 5 and activated at its end; resumed the next frame
  EXPECT_NE(world.Find("TitleRoot"), nullptr);
}

TEST_F(Scenes, UnknownScenesAreRefusedWithAnError) {
  LogCapture capture;
  world.scenes().LoadScene("Nowhere");
  // Only four scenes are registered, so index 99 fits none, and the caller gets null instead of a
  // load to wait on.
  EXPECT_EQ(world.scenes().LoadSceneAsync(99), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
}

}  // namespace
}  // namespace engine
