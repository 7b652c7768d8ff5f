/*
 * Runs the portal's Android bridge against a scripted Java plug-in and compares the recorded Java
 * calls, the results and the log with what is expected. The first operation sets the plug-in up.
 * Immediate operations return the plug-in's answer directly, while asynchronous ones pass a
 * callback proxy whose answer is delivered in a later frame. Events take a third way, as text
 * messages sent to the bridge's game object, and move its connected flag before or without any
 * listener.
 */
#include "game/services/portal/AndroidBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/android/FakeJavaPlugin.h"
#include "game/services/portal/BridgeFactory.h"

namespace game::OrvekMiravoGame {
namespace {

using engine::JavaNull;
using engine::JavaValue;
using engine::ToJava;

// Has to equal the class name the bridge uses by default, since the scripted answers are stored
// under it.
constexpr const char* kBridgeClass = "com.orvek.miravogame.portal.Bridge";
// The bridge registers this name with the plug-in during set-up, and events are sent to it, so
// both sides must agree on the spelling.
constexpr const char* kEventMethod = "OnOrvekGamePortalServiceCallback";

// A headset whose Java side is the scripted plug-in, with the portal's bridge class in place.
struct Headset {
  engine::World world;
  engine::World::Scope scope{world};
  engine::FakeJavaPlugin& plugin = engine::FakeJavaPlugin::AttachTo(world);
  engine::JavaObject portal = plugin.NewObject(kBridgeClass);
  engine::GameObject& services = world.CreateObject("Services");

  // Lets the set-up succeed by default. A test can script getInstance again before the first
  // operation, because the bridge asks for it only then.
  Headset() { plugin.Answer(kBridgeClass, "getInstance", portal); }

  // The factory returns the general Bridge type. The cast to a reference throws if it made another
  // kind of bridge, so a wrong choice fails the test at once.
  AndroidBridge& MakeBridge() {
    Bridge& bridge = BridgeFactory::CreateBridge(&services.transform());
    return dynamic_cast<AndroidBridge&>(bridge);
  }
  // The calls after the plug-in's set-up, as "method(arguments)".
  std::vector<std::string> Calls() const {
    std::vector<std::string> out;
    const auto& calls = plugin.calls();
    // Skips getInstance, init and registerServiceCallback, the three calls of a successful set-up.
    // With a set-up that broke off earlier, this index would no longer mark the first operation.
    for (size_t i = 3; i < calls.size(); ++i)
      out.push_back(calls[i].method + "(" + engine::DescribeJava(calls[i].args) + ")");
    return out;
  }
  // The plug-in answering the last call of `method` through its proxy; it arrives with the next frame.
  void Answer(std::string_view method, int32_t code, JavaValue message, JavaValue json) {
    plugin.CallProxy(plugin.ProxyOf(method), "OnCallback", {ToJava(code), std::move(message), std::move(json)});
    world.Step(0.02f);
  }
  void Event(const std::string& message) {
    // The message finds its receiver by game object name and method name, the same pair the bridge
    // hands to registerServiceCallback.
    plugin.SendMessage("Bridge", kEventMethod, message);
    world.Step(0.02f);
  }
};

TEST(AndroidBridge, TheFirstOperationSetsThePluginUpOnceBeforeAskingIt) {
  Headset h;
  AndroidBridge& bridge = h.MakeBridge();
  h.plugin.Answer(kBridgeClass, "getApplicationId", std::string("com.portal.archery"));
  EXPECT_TRUE(h.plugin.calls().empty()) << "nothing happens before an operation";
  EXPECT_EQ(bridge.GetApplicationId(), "com.portal.archery");
  EXPECT_EQ(bridge.GetApplicationId(), "com.portal.archery");
  // Two operations leave five calls: three for the set-up, made once, and one getApplicationId for
  // each request. The answer is not kept from the first request to the second.
  EXPECT_EQ(h.plugin.callTexts(), (std::vector<std::string>{
                                      "com.orvek.miravogame.portal.Bridge.getInstance()",
                                      "com.orvek.miravogame.portal.Bridge#2.init(android.app.Activity#1)",
                                      "com.orvek.miravogame.portal.Bridge#2.registerServiceCallback(\"Bridge\", "
                                      "\"OnOrvekGamePortalServiceCallback\")",
                                      "com.orvek.miravogame.portal.Bridge#2.getApplicationId()",
                                      "com.orvek.miravogame.portal.Bridge#2.getApplicationId()",
                                  }));
  EXPECT_EQ(bridge.BRIDGE_CLASS_NAME, kBridgeClass);
}

TEST(AndroidBridge, ThePluginsClassAndCallbackInterfaceAreTheBuildsSettings) {
  Headset h;
  // The settings are changed before the bridge exists, and the new class needs its own getInstance
  // answer because the fixture scripted only the default one.
  auto& settings = h.world.Service<engine::BuildConfig>().settings;
  settings.portalBridgeClass = "com.orvek.miravogame.v2.Bridge";
  settings.portalCallbackInterface = "com.orvek.miravogame.v2.Answer";
  h.plugin.Answer(settings.portalBridgeClass, "getInstance", h.plugin.NewObject(settings.portalBridgeClass));
  // Even with no listener to hear the answer, a proxy is still passed, and its interface name
  // comes from the settings.
  h.MakeBridge().GetFriends(nullptr);
  EXPECT_EQ(h.plugin.callTexts().front(), "com.orvek.miravogame.v2.Bridge.getInstance()");
  EXPECT_EQ(h.Calls(), std::vector<std::string>{"getFriends(proxy com.orvek.miravogame.v2.Answer)"});
}

// Each row gets a fresh headset, so its set-up and its calls are counted alone. Results are turned
// into text to fit one table, with true as "1" and false as "0".
TEST(AndroidBridge, EveryImmediateOperationReachesItsPluginMethod) {
  struct Case {
    const char* name;
    std::optional<JavaValue> answer;  // what the plug-in's method (the first call's) returns
    std::function<std::string(Bridge&)> run;
    std::vector<std::string> calls;
    std::string returned;
  };
  // Operations without an answer read as "".
  const std::vector<Case> cases = {
      {"SetCallbackListener", std::nullopt,
       [](Bridge& b) { return b.SetCallbackListener([](const BridgeCallback&) {}), std::string(); }, {}, ""},
      {"IsConnected", std::nullopt, [](Bridge& b) { return std::to_string(b.IsConnected()); }, {}, "0"},
      {"Connect", std::nullopt, [](Bridge& b) { return b.Connect(), std::string(); }, {"connect()"}, ""},
      {"Disconnect", std::nullopt, [](Bridge& b) { return b.Disconnect(), std::string(); }, {"disconnect()"}, ""},
      {"IsNetworkConnected", ToJava(true), [](Bridge& b) { return std::to_string(b.IsNetworkConnected()); },
       {"isNetworkConnected()"}, "1"},
      {"GetApplicationId", ToJava("com.portal.archery"), [](Bridge& b) { return b.GetApplicationId(); },
       {"getApplicationId()"}, "com.portal.archery"},
      {"GetServerTime", ToJava(int64_t{63871234567890}), [](Bridge& b) { return std::to_string(b.GetServerTime()); },
       {"getServerTime()"}, "63871234567890"},
      {"StartMiravoGame", ToJava(true), [](Bridge& b) { return std::to_string(b.StartMiravoGame(true)); },
       {"launchMiravoGame(true)"}, "1"},
      {"OpenWiFiSettings", std::nullopt, [](Bridge& b) { return b.OpenWiFiSettings(false), std::string(); },
       {"openWiFiSettings(false)"}, ""},
      {"LaunchApp", ToJava(true), [](Bridge& b) { return std::to_string(b.LaunchApp("com.other.game", false)); },
       {"launchApp(\"com.other.game\", false)"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headset h;
    AndroidBridge& bridge = h.MakeBridge();
    // The scripted method's name is the part of the first expected call before its bracket, so
    // launchMiravoGame(true) gives launchMiravoGame. Rows with an answer must therefore list at
    // least one call.
    if (c.answer) h.plugin.Answer(kBridgeClass, c.calls.at(0).substr(0, c.calls[0].find('(')), *c.answer);
    EXPECT_EQ(c.run(bridge), c.returned);
    // SetCallbackListener and IsConnected make no plug-in call of their own, yet they too set the
    // plug-in up, which gives 3 + 0 calls.
    EXPECT_EQ(h.plugin.calls().size(), 3 + c.calls.size()) << "set up first, every time";
    EXPECT_EQ(h.Calls(), c.calls);
  }
}

TEST(AndroidBridge, EveryAsynchronousOperationPassesAProxyLastAndHearsTheAnswerThroughIt) {
  struct Case {
    const char* name;
    // The listener writes into got by reference because the answer arrives after the operation has
    // returned.
    std::function<void(Bridge&, std::string& got)> run;
    const char* call;
    const char* json;
    const char* result;
  };
  const std::string proxy = "proxy com.orvek.miravogame.portal.Callback";
  const std::vector<Case> cases = {
      {"CheckVersion",
       [](Bridge& b, std::string& got) { b.CheckVersion([&](Result<Version> r) { got = r.ToString(); }); },
       "checkVersion",
       R"({"isForce":true,"curVersionCode":7,"curVersion":"1.7","newVersionCode":8,"newVersion":"1.8","marketUrl":"m"})",
       "Result [SUCCESS data: Version [IsForce: True, CurrentVersionCode: 7, CurrentVersion: 1.7, NewVersionCode: 8, "
       "NewVersion: 1.8, MarketUrl: m]]"},
      {"Authenticate",
       [](Bridge& b, std::string& got) {
         // The text of an Authentication is only its type name, so the user is added to show that
         // the JSON was decoded.
         b.Authenticate([&](Result<Authentication> r) { got = r.ToString() + " " + r.data->User().ToString(); });
       },
       "checkAuthenticate", R"({"user":{"uid":"u9","nickname":"Nine"}})",
       "Result [SUCCESS data: OrvekMiravoGame.Authentication] User [uid:u9, nickname:Nine]"},
      {"ReportAchievement",
       [](Bridge& b, std::string& got) {
         b.ReportAchievement("ten", 3, [&](Result<Achievement> r) { got = r.ToString(); });
       },
       "reportAchievement", R"({"title":"Ten","desc":"D","iconUrl":"I","curStep":3,"curProgress":30})",
       "Result [SUCCESS data: Achievement [title: Ten, description: D, icon url: I, current step: 3, current progress: "
       "30]]"},
      {"SendStatistics, whose JSON is never read",
       [](Bridge& b, std::string& got) {
         // The result carries no value type, so a success prints null whatever JSON came with it.
         b.SendStatistics("score", "30", [&](Result<std::monostate> r) { got = r.ToString(); });
       },
       "sendStatistics", R"({"accepted":true})", "Result [SUCCESS data: null]"},
      {"GetFriends",
       [](Bridge& b, std::string& got) { b.GetFriends([&](Result<std::vector<User>> r) { got = r.ToString(); }); },
       "getFriends", R"({"items":[{"uid":"u1","nickname":"Ann"},{"uid":"u2","nickname":"Bo"}]})",
       "Result [SUCCESS data: User [uid:u1, nickname:Ann], User [uid:u2, nickname:Bo]]"},
  };
  // The expected argument texts by plug-in method. The proxy stands last in each, after the
  // operation's own values.
  const std::map<std::string, std::string> arguments = {{"checkVersion", proxy},
                                                        {"checkAuthenticate", proxy},
                                                        {"reportAchievement", "\"ten\", 3, " + proxy},
                                                        {"sendStatistics", "\"score\", \"30\", " + proxy},
                                                        {"getFriends", proxy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headset h;
    AndroidBridge& bridge = h.MakeBridge();
    std::string got;
    c.run(bridge, got);
    EXPECT_EQ(h.Calls(), std::vector<std::string>{std::string(c.call) + "(" + arguments.at(c.call) + ")"});
    // Calls the proxy without stepping, unlike Answer, so the next check can see that the listener
    // has not run yet.
    h.plugin.CallProxy(h.plugin.ProxyOf(c.call), "OnCallback", {ToJava(0), ToJava(""), ToJava(c.json)});
    EXPECT_EQ(got, "") << "answers wait for the frame";
    h.world.Step(0.02f);
    EXPECT_EQ(got, c.result);
  }
}

TEST(AndroidBridge, AnswersDecodeOnlyOnSuccessAndUndecodableJsonIsAFailure) {
  struct Case {
    const char* name;
    int32_t code;
    JavaValue message;
    JavaValue json;
    int32_t resultCode;
    const char* resultMessage;  // a part of it
    bool hasData;
  };
  // The code decides first: with anything but 0 the JSON is left unread, even when it is well
  // formed, and the plug-in's code is passed on unchanged. With code 0, null or empty JSON is a
  // success without data. JSON that cannot be parsed, or whose field has the wrong type, turns the
  // success into ERROR_UNKNOWN with the reason in the message.
  const std::vector<Case> cases = {
      {"success with empty JSON", 0, ToJava(""), ToJava(""), 0, "", false},
      {"success with null JSON", 0, JavaValue(JavaNull{}), JavaValue(JavaNull{}), 0, "", false},
      {"failure with JSON", 1001, ToJava("not signed in"), ToJava(R"({"isForce":true})"), 1001, "not signed in", false},
      {"a code of the plug-in's own", 4242, JavaValue(JavaNull{}), JavaValue(JavaNull{}), 4242, "", false},
      {"success with broken JSON", 0, ToJava(""), ToJava(R"({"isForce":)"), Constants::ERROR_UNKNOWN, "parse error",
       false},
      {"success with JSON of another shape", 0, ToJava(""), ToJava(R"({"curVersionCode":"seven"})"),
       Constants::ERROR_UNKNOWN, "\"curVersionCode\": expected a whole number", false},
      {"success with JSON", 0, ToJava(""), ToJava(R"({"newVersion":"2.0"})"), 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headset h;
    std::vector<Result<Version>> results;
    h.MakeBridge().CheckVersion([&](Result<Version> r) { results.push_back(std::move(r)); });
    engine::LogCapture log;
    h.Answer("checkVersion", c.code, c.message, c.json);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].code, c.resultCode);
    EXPECT_EQ(results[0].IsSuccess(), c.resultCode == 0);
    // An empty expected part is found in any text, so those rows do not check the message.
    EXPECT_NE(results[0].errorMessage.find(c.resultMessage), std::string::npos) << results[0].errorMessage;
    EXPECT_EQ(results[0].data.has_value(), c.hasData);
    // The decoding error is logged exactly when decoding failed; a failure reported by the plug-in
    // itself does not cause it.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "could not be decoded"), c.resultCode == Constants::ERROR_UNKNOWN);
  }
}

TEST(AndroidBridge, AnEmptyFriendListIsAnEmptyListAndItsTextEndsAtOnce) {
  Headset h;
  std::optional<Result<std::vector<User>>> result;
  h.MakeBridge().GetFriends([&](Result<std::vector<User>> r) { result = std::move(r); });
  engine::LogCapture log;
  h.Answer("getFriends", 0, ToJava(""), ToJava(R"({"items":[]})"));
  // Data must be present and empty. That differs from a success with empty JSON, which has no data
  // at all.
  ASSERT_TRUE(result && result->data);
  EXPECT_TRUE(result->data->empty());
  EXPECT_EQ(result->ToString(), "Result [SUCCESS data: ]");
  EXPECT_TRUE(log.Contains(R"({"items":[]})")) << "the friends' JSON is logged";
}

TEST(AndroidBridge, OnlyTheFirstAnswerCountsAndNoneAfterTheBridgeIsGone) {
  Headset h;
  AndroidBridge& bridge = h.MakeBridge();
  int answers = 0;
  bridge.Authenticate([&](Result<Authentication>) { ++answers; });
  h.Answer("checkAuthenticate", 0, ToJava(""), ToJava("{}"));
  engine::LogCapture log;
  // Uses the proxy of the same request a second time. Even a failure after the success is dropped
  // with a warning, so a listener hears one result for each request.
  h.Answer("checkAuthenticate", 1002, ToJava("again"), ToJava(""));
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only its first answer counts"));

  bridge.GetFriends([&](Result<std::vector<User>>) { ++answers; });
  bridge.CheckVersion([&](Result<Version>) { ++answers; });
  // This answer is already on its way when the bridge is destroyed, while the one for checkVersion
  // is sent only afterwards. Neither may reach its listener, so the count stays at 1.
  h.plugin.CallProxy(h.plugin.ProxyOf("getFriends"), "OnCallback", {ToJava(0), ToJava(""), ToJava("{}")});
  h.world.Destroy(bridge.gameObject());
  h.world.Step(0.02f);
  EXPECT_EQ(h.Calls().back(), "disconnect()") << "a destroyed bridge disconnects";
  h.Answer("checkVersion", 0, ToJava(""), ToJava("{}"));
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "came after the bridge was destroyed"));
}

TEST(AndroidBridge, WithoutThePluginOperationsGiveNothingAndAnswersSayTheServiceIsUnavailable) {
  struct Case {
    const char* name;
    std::function<void(Headset&)> script;
    const char* message;
    const char* logged;
  };
  // The message is what the caller gets in the result and the logged text names the Java cause. In
  // the first two rows the set-up itself fails; in the third it succeeds and only getFriends
  // throws.
  const std::vector<Case> cases = {
      {"no plug-in class",
       [](Headset& h) { h.plugin.Throw(kBridgeClass, "getInstance", "java.lang.ClassNotFoundException"); },
       "the portal plug-in is not there", "ClassNotFoundException"},
      {"getInstance gives null", [](Headset& h) { h.plugin.Answer(kBridgeClass, "getInstance", JavaNull{}); },
       "the portal plug-in is not there", "getInstance() gave null"},
      {"the call is refused",
       [](Headset& h) { h.plugin.Throw(kBridgeClass, "getFriends", "java.lang.SecurityException"); },
       "the portal plug-in refused the call",
       "getFriends(proxy com.orvek.miravogame.portal.Callback): java.lang.SecurityException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Headset h;
    // The script has to run before the first operation, since that is when the bridge looks for
    // the plug-in.
    c.script(h);
    AndroidBridge& bridge = h.MakeBridge();
    engine::LogCapture log;
    // Operations that return at once have no way to report an error, so they give false, an empty
    // text or 0.
    EXPECT_FALSE(bridge.IsNetworkConnected());
    EXPECT_EQ(bridge.GetApplicationId(), "");
    EXPECT_EQ(bridge.GetServerTime(), 0);
    EXPECT_FALSE(bridge.LaunchApp("com.other.game", true));
    std::optional<Result<std::vector<User>>> result;
    bridge.GetFriends([&](Result<std::vector<User>> r) { result = std::move(r); });
    // The failure also waits for a frame, like a real answer, so a caller's listener is never
    // entered while its request is still running.
    EXPECT_FALSE(result) << "not inside the call";
    h.world.Step(0.02f);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ToString().starts_with(std::string("Result [FAIL code: 1002, errorMessage: ") + c.message))
        << result->ToString();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
  }
}

// The Headset base is built before the members, so MakeBridge can fill the reference here. The
// listener is set in the constructor's body, when the list it writes to exists.
struct Events : ::testing::Test, Headset {
  AndroidBridge& bridge = MakeBridge();
  std::vector<std::pair<int32_t, std::string>> heard;
  Events() {
    bridge.SetCallbackListener([this](const BridgeCallback& c) { heard.emplace_back(c.Command(), c.Data()); });
  }
};

TEST_F(Events, ConnectAndDisconnectMoveTheFlagAndEveryEventReachesTheListener) {
  EXPECT_FALSE(bridge.IsConnected());
  Event(R"({"cmd":1,"data":""})");
  EXPECT_TRUE(bridge.IsConnected());
  Event(R"({"cmd":3,"data":"friend online"})");
  EXPECT_TRUE(bridge.IsConnected()) << "other commands leave the flag";
  // Command 1 sets the flag and 2 clears it. This event has no data field, which the listener
  // hears as an empty text.
  Event(R"({"cmd":2})");
  EXPECT_FALSE(bridge.IsConnected());
  EXPECT_EQ(heard, (std::vector<std::pair<int32_t, std::string>>{{1, ""}, {3, "friend online"}, {2, ""}}));
}

TEST_F(Events, WithoutAListenerTheFlagStillFollows) {
  bridge.SetCallbackListener(nullptr);
  // The bridge moves the flag itself, so passing nullptr stops the reports but not the tracking.
  Event(R"({"cmd":1})");
  EXPECT_TRUE(bridge.IsConnected());
  EXPECT_TRUE(heard.empty());
}

TEST_F(Events, MessagesThatAreNotEventsAreLoggedAndIgnored) {
  // Sets the flag first, so that a bad message wrongly taken as a disconnect would show in the
  // check at the end.
  Event(R"({"cmd":1})");
  // In order: nothing, text that is not JSON, an array instead of an object, a command given as
  // text, a number above the 32-bit limit of 2147483647, and a byte that is not valid UTF-8. Each
  // is logged as received before it is turned down.
  for (const char* message : {"", "connected", "[1]", R"({"cmd":"2"})", R"({"cmd":2e10})", "{\"data\":\"\xff\"}"}) {
    SCOPED_TRACE(message);
    engine::LogCapture log;
    Event(message);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Callback: ") + message));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Portal event ignored"));
  }
  EXPECT_TRUE(bridge.IsConnected());
  // The one entry is the valid event at the start; none of the bad messages reached the listener.
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
}  // namespace game::OrvekMiravoGame
