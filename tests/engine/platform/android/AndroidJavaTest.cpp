/*
 * Checks calls between C++ and Java against a scripted fake, so no Android device is needed.
 * Outgoing calls go through `AndroidJava`, which takes an answer scripted beforehand, insists on
 * exactly the type asked for, and reports a failure through its result, the log and `lastError()`.
 * Calls coming the other way, to proxies and to named objects, wait until the next `World::Step`,
 * so a test has to step the world before it looks for them.
 */
#include "engine/platform/android/AndroidJava.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/android/FakeJavaPlugin.h"
#include "engine/platform/android/JavaCallbackProxy.h"

namespace engine {
namespace {

constexpr const char* kThing = "com.example.Thing";

TEST(AndroidJavaOffAndroid, SaysSoAndEveryCallFailsWithALogLine) {
  World world;
  World::Scope scope(world);
  auto& java = world.Service<AndroidJava>();
  LogCapture log;
  EXPECT_FALSE(java.isAndroid());
  EXPECT_TRUE(java.CurrentActivity().isNull());
  // Failure takes two forms: a call that asks for a value gives nullopt, and a `void` call gives
  // false.
  EXPECT_EQ(java.CallStatic<JavaObject>(kThing, "getInstance"), std::nullopt);
  EXPECT_FALSE(java.Call<void>(JavaObject(), "start"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "com.example.Thing.getInstance(): not on Android"));
}

struct WithFake : ::testing::Test {
  World world;
  World::Scope scope{world};
  // Members are built from top to bottom and the order matters: the fake needs the world, and
  // `thing` is made by the fake.
  FakeJavaPlugin& fake = FakeJavaPlugin::AttachTo(world);
  AndroidJava& java = world.Service<AndroidJava>();
  JavaObject thing = fake.NewObject(kThing);
};

TEST_F(WithFake, CallsCarryTypedArgumentsAndAreRecordedInOrder) {
  EXPECT_TRUE(java.isAndroid());
  fake.Answer(kThing, "getInstance", thing);
  fake.Answer(kThing, "describe", std::string("answered"));
  std::optional<JavaObject> got = java.CallStatic<JavaObject>(kThing, "getInstance");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, thing);
  EXPECT_EQ(java.Call<std::string>(*got, "describe", std::string("name"), 5, int64_t{7}, true, java.CurrentActivity()),
            "answered");
  // The recorded text keeps the argument types apart: strings are quoted, the 64-bit 7 appears as
  // 7L beside the plain int 5, and objects show their class and number.
  EXPECT_EQ(fake.callTexts(),
            (std::vector<std::string>{"com.example.Thing.getInstance()",
                                      "com.example.Thing#2.describe(\"name\", 5, 7L, true, android.app.Activity#1)"}));
}

// Nothing is converted: an answer of another kind is a failed call, never a guess.
TEST_F(WithFake, AnswersOfTheWrongKindMissingMethodsAndExceptionsAreFailedCalls) {
  struct Case {
    const char* name;
    std::function<void()> script;
    std::function<bool()> call;  // true when the call went through
    const char* logged;          // nullptr: nothing logged
  };
  // The rows share one fake and run in order. `stop` and `isUp` are first called with nothing
  // scripted, and later rows script an exception and an answer for them, so moving those rows up
  // would change the results.
  const std::vector<Case> cases = {
      {"void without an answer goes through", [] {}, [&] { return java.Call<void>(thing, "stop"); }, nullptr},
      {"a value without an answer", [] {}, [&] { return java.Call<bool>(thing, "isUp").has_value(); },
       "NoSuchMethodError"},
      {"int where boolean is asked", [&] { fake.Answer(kThing, "isUp", int32_t{1}); },
       [&] { return java.Call<bool>(thing, "isUp").has_value(); }, "answered int where boolean was asked for"},
      {"int where long is asked", [&] { fake.Answer(kThing, "time", int32_t{1}); },
       [&] { return java.Call<int64_t>(thing, "time").has_value(); }, "answered int where long was asked for"},
      {"a missing class", [] {},
       [&] { return java.CallStatic<JavaObject>("com.example.None", "getInstance").has_value(); },
       "ClassNotFoundException: com.example.None"},
      {"Java threw", [&] { fake.Throw(kThing, "stop", "java.lang.IllegalStateException: stopped"); },
       [&] { return java.Call<void>(thing, "stop"); }, "IllegalStateException: stopped"},
      {"a call on null", [] {}, [&] { return java.Call<void>(JavaObject(), "stop"); }, "called on null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each row, so a line logged for an earlier row cannot satisfy this one.
    LogCapture log;
    c.script();
    // An expected log text also means an expected failure. Only the `void` call without an answer
    // has none, because it has no value to miss.
    EXPECT_EQ(c.call(), c.logged == nullptr);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
      EXPECT_NE(java.lastError().find(c.logged), std::string::npos);
    }
  }
}

TEST_F(WithFake, NullTextsAndObjectsAnswerAsEmpty) {
  fake.Answer(kThing, "name", JavaNull{});
  fake.Answer(kThing, "child", JavaNull{});
  // The call itself succeeded, so the optional holds an empty text. A nullopt, the sign of a
  // failed call, would not compare equal.
  EXPECT_EQ(java.Call<std::string>(thing, "name"), std::string());
  std::optional<JavaObject> child = java.Call<JavaObject>(thing, "child");
  // There are two levels to tell apart: the optional is filled because the call worked, and the
  // object inside it is null because Java answered null.
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->isNull());
}

// Keeps each callback as it arrived. `json` is optional, so a Java null stays distinct from an
// empty text, while `message` has no such distinction.
struct Recorder final : JavaCallbackProxy {
  Recorder() : JavaCallbackProxy("com.example.Callback") {}
  struct Answer {
    int32_t code;
    std::string message;
    std::optional<std::string> json;
  };
  std::vector<Answer> answers;
  void OnCallback(int32_t code, std::string message, std::optional<std::string> json) override {
    answers.push_back({code, std::move(message), std::move(json)});
  }
};

TEST_F(WithFake, ProxyCallsFromAnyThreadArriveAtTheStartOfTheNextFrame) {
  auto proxy = std::make_shared<Recorder>();
  EXPECT_TRUE(java.Call<void>(thing, "start", proxy));
  EXPECT_EQ(fake.ProxyOf("start"), proxy);
  std::thread plugin([&] { fake.CallProxy(proxy, "OnCallback", {ToJava(0), ToJava("ok"), ToJava("{}")}); });
  // Joining first makes sure the call has been made, so the empty list below shows that it is
  // waiting and not that the thread was slow.
  plugin.join();
  EXPECT_TRUE(proxy->answers.empty());
  world.Step(0.02f);
  ASSERT_EQ(proxy->answers.size(), 1u);
  EXPECT_EQ(proxy->answers[0].message, "ok");
  EXPECT_EQ(proxy->answers[0].json, "{}");
}

TEST_F(WithFake, TheCallbackProxyTakesOnlyItsOneMethodWithItsThreeKinds) {
  auto proxy = std::make_shared<Recorder>();
  LogCapture log;
  // Only this call fits, since null is accepted for both strings. The next four have an unknown
  // method name, a text where the int belongs, two arguments in place of three, and no proxy at
  // all. None of them may reach `OnCallback` or keep the good call from arriving.
  fake.CallProxy(proxy, "OnCallback", {ToJava(1001), JavaValue(JavaNull{}), JavaValue(JavaNull{})});
  fake.CallProxy(proxy, "OnAnswer", {ToJava(0), ToJava(""), ToJava("")});
  fake.CallProxy(proxy, "OnCallback", {ToJava("0"), ToJava(""), ToJava("")});
  fake.CallProxy(proxy, "OnCallback", {ToJava(0), ToJava("")});
  fake.CallProxy(nullptr, "OnCallback", {});
  world.Step(0.02f);
  ASSERT_EQ(proxy->answers.size(), 1u);
  EXPECT_EQ(proxy->answers[0].code, 1001);
  // The null message arrives as empty text, while the null `json` below stays absent.
  EXPECT_EQ(proxy->answers[0].message, "");
  EXPECT_EQ(proxy->answers[0].json, std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"OnAnswer\", which the interface does not have"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "expected (int, String, String), got (\"0\", \"\", \"\")"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "got (0, \"\")"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "null proxy"));
}

struct Listener final : Component {
  ENGINE_METHODS()
 public:
  std::vector<std::string> heard;
  void OnEvent(std::string text) { heard.push_back(std::move(text)); }
};
// Messages name their method by text, and this table ties the text "OnEvent" to the member
// function. It is built once, on the first call.
const MethodTable& Listener::Methods() {
  static const MethodTable table = MethodTable().Add("OnEvent", &Listener::OnEvent);
  return table;
}

TEST_F(WithFake, MessagesReachTheNamedObjectAtTheStartOfTheNextFrame) {
  auto& listener = world.CreateObject("Portal").AddComponent<Listener>();
  LogCapture log;
  fake.SendMessage("Portal", "OnEvent", "{\"cmd\":1}");
  // No object has this name. The message must be dropped with an error and must not disturb the
  // delivery to "Portal".
  fake.SendMessage("Nobody", "OnEvent", "lost");
  EXPECT_TRUE(listener.heard.empty());
  world.Step(0.02f);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"{\"cmd\":1}"});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no active object"));
}

}  // namespace
}  // namespace engine
