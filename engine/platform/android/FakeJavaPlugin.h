#pragma once
// A scripted Java side for tests: it knows the classes a test defines, answers each method as the
// test says, records every call (class, target, method, arguments) and calls proxies and sends
// messages into the game when the test tells it to, the way a device's plug-in would.
//
//   auto& java = FakeJavaPlugin::AttachTo(world);
//   java.Answer("com.example.Thing", "getInstance", java.NewObject("com.example.Thing"));
//   java.Answer("com.example.Thing", "isUp", true);
//   ... the game calls ...
//   java.CallProxy(java.ProxyOf("start"), "OnCallback", {0, "", "{}"});
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/android/JavaRuntime.h"

namespace engine {

struct JavaCall {
  std::string className;  // of the static method, or of the target
  JavaObject target;      // null for a static method
  std::string method;
  std::vector<JavaValue> args;

  // "com.example.Thing.getInstance()" or "com.example.Thing#1.isUp(5, \"name\")".
  std::string Describe() const;
};

class FakeJavaPlugin final : public JavaRuntime {
 public:
  // Makes a fake, attaches it to the world's AndroidJava (which then says it is on Android) and
  // returns it; the world owns it.
  static FakeJavaPlugin& AttachTo(World& world);

  // A class that exists; calls into any other class fail as a missing class does.
  void DefineClass(std::string className);
  JavaObject NewObject(std::string className);
  // What `method` of the class (static or not) answers from now on; defines the class. A method
  // without an answer returns nothing, so asking it for a value fails.
  void Answer(std::string className, std::string method, JavaValue answer);
  // From now on `method` of the class throws: the call fails with this text.
  void Throw(std::string className, std::string method, std::string exception);

  const std::vector<JavaCall>& calls() const { return calls_; }
  // Every call described, in order.
  std::vector<std::string> callTexts() const;
  void ClearCalls() { calls_.clear(); }
  // The proxy passed in the last call of `method`; null when there was none.
  std::shared_ptr<JavaProxy> ProxyOf(std::string_view method) const;
  JavaObject activity() const { return activity_; }

  // The plug-in calling into the game: delivered at the start of the next frame. Any thread.
  void CallProxy(std::shared_ptr<JavaProxy> proxy, std::string method, std::vector<JavaValue> args);
  void SendMessage(std::string objectName, std::string method, std::string text);

  // JavaRuntime.
  void Attached(AndroidJava& layer) override { layer_ = &layer; }
  std::optional<JavaValue> CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<JavaValue>& args, JavaKind returns,
                                      std::string& error) override;
  std::optional<JavaValue> CallMethod(const JavaObject& target, const std::string& method,
                                      const std::vector<JavaValue>& args, JavaKind returns,
                                      std::string& error) override;
  JavaObject CurrentActivity() override { return activity_; }

 private:
  FakeJavaPlugin();
  std::optional<JavaValue> Run(const std::string& className, const std::string& method, JavaKind returns,
                               std::string& error) const;

  AndroidJava* layer_ = nullptr;
  uint64_t nextId_ = 1;
  JavaObject activity_;
  std::set<std::string> classes_;
  std::map<std::pair<std::string, std::string>, JavaValue> answers_;
  std::map<std::pair<std::string, std::string>, std::string> throws_;
  std::vector<JavaCall> calls_;
};

}  // namespace engine
