#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Event.h"

namespace engine {
namespace {

TEST(Event, ListenersAddedDuringInvokeWaitForTheNextOne) {
  Event<int> event;
  std::vector<std::string> calls;
  event.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  calls.clear();
  event.Invoke(2);
  // The late listener from the first Invoke runs now; the first adds another, which waits.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
  EXPECT_EQ(event.listenerCount(), 3u);
}

TEST(Event, RemovingAllFromInsideALeavesTheRunningInvokeWhole) {
  Event<> event;
  int first = 0, second = 0;
  event.AddListener([&] {
    ++first;
    event.RemoveAllListeners();
  });
  event.AddListener([&] { ++second; });
  event.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);  // the list was taken when Invoke began
  event.Invoke();
  EXPECT_EQ(first + second, 2);
  EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(Event, AnEmptyCallbackIsNotAdded) {
  Event<> event;
  event.AddListener(nullptr);
  EXPECT_EQ(event.listenerCount(), 0u);
  event.Invoke();  // and nothing throws bad_function_call
}

}  // namespace
}  // namespace engine
