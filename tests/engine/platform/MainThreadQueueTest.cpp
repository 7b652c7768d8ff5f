/*
 * Checks that work posted from any thread is held back until the world's next step, then runs
 * once, in posting order, on the stepping side. The tasks write their names into one list, which
 * shows both the order and the frame they ran in.
 */
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Queue : ::testing::Test {
  World world;
  MainThreadQueue& queue = world.Service<MainThreadQueue>();
  std::vector<std::string> ran;
};

TEST_F(Queue, TasksFromAnyThreadRunInOrderAtTheStartOfTheNextFrame) {
  std::thread other([&] { queue.Post("first", [&] { ran.push_back("first"); }); });
  // Joining first settles the order: "first" is in the queue before "second" is posted. It also
  // means that the two threads never touch the list together.
  other.join();
  queue.Post("second", [&] { ran.push_back("second"); });
  EXPECT_TRUE(ran.empty());
  world.Step(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  world.Step(0.02f);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(Queue, AThrowingTaskIsLoggedByNameAndTheRestStillRun) {
  LogCapture log;
  queue.Post("the broken one", [] { throw std::runtime_error("boom"); });
  queue.Post("after", [&] { ran.push_back("after"); });
  world.Step(0.02f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the broken one: boom"));
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(Queue, WhatATaskPostsWaitsForTheNextFrame) {
  queue.Post("outer", [&] {
    ran.push_back("outer");
    queue.Post("inner", [&] { ran.push_back("inner"); });
  });
  world.Step(0.02f);
  EXPECT_EQ(ran, std::vector<std::string>{"outer"});
  // The inner task is already queued but was not picked up by the step that queued it; otherwise a
  // task that keeps posting itself could hold up a frame forever.
  EXPECT_EQ(queue.pendingCount(), 1u);
  world.Step(0.02f);
  EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
}  // namespace engine
