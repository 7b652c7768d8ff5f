/*
 * Plays the Java side from tables that a test fills. Answers and exceptions are kept under a pair
 * of class and method name, so static and instance calls share one script. CallStatic and
 * CallMethod record the call and let Run look up its outcome, while CallProxy and SendMessage go
 * the other way, through the layer received on attachment.
 */
#include "engine/platform/android/FakeJavaPlugin.h"

#include <spdlog/fmt/fmt.h>

#include "engine/platform/android/AndroidJava.h"
#include "engine/platform/android/JavaProxy.h"

namespace engine {

namespace {

// A class name and a number stand for the object. JavaObject compares the pointer to it, so copies
// of one object are equal and two objects of one class are not.
class FakeReference final : public JavaReference {
 public:
  FakeReference(std::string className, uint64_t id) : className_(std::move(className)), id_(id) {}
  std::string className() const override { return className_; }
  std::string Describe() const override { return fmt::format("{}#{}", className_, id_); }

 private:
  std::string className_;
  uint64_t id_;
};

}  // namespace

std::string JavaCall::Describe() const {
  return fmt::format("{}.{}({})", target ? target.Describe() : className, method, DescribeJava(args));
}

// The activity takes number 1, so the first object a test makes is number 2.
FakeJavaPlugin::FakeJavaPlugin() { activity_ = NewObject("android.app.Activity"); }

FakeJavaPlugin& FakeJavaPlugin::AttachTo(World& world) {
  std::unique_ptr<FakeJavaPlugin> fake(new FakeJavaPlugin());
  // Taken before ownership moves to the layer; it is good until the layer drops or replaces its
  // runtime.
  FakeJavaPlugin& ref = *fake;
  world.Service<AndroidJava>().Attach(std::move(fake));
  return ref;
}

void FakeJavaPlugin::DefineClass(std::string className) { classes_.insert(std::move(className)); }

JavaObject FakeJavaPlugin::NewObject(std::string className) {
  // Gets a copy, since the next line moves the name away.
  DefineClass(className);
  return JavaObject(std::make_shared<FakeReference>(std::move(className), nextId_++));
}

void FakeJavaPlugin::Answer(std::string className, std::string method, JavaValue answer) {
  DefineClass(className);
  // Run looks at exceptions first, so an old one would hide the new answer. The names must still
  // be whole here, as the next line moves them.
  throws_.erase({className, method});
  answers_.insert_or_assign({std::move(className), std::move(method)}, std::move(answer));
}

void FakeJavaPlugin::Throw(std::string className, std::string method, std::string exception) {
  DefineClass(className);
  // An earlier answer stays in its table but is not reached while the exception stands; a later
  // Answer() lifts the exception.
  throws_.insert_or_assign({std::move(className), std::move(method)}, std::move(exception));
}

std::vector<std::string> FakeJavaPlugin::callTexts() const {
  std::vector<std::string> out;
  for (const JavaCall& c : calls_) out.push_back(c.Describe());
  return out;
}

std::shared_ptr<JavaProxy> FakeJavaPlugin::ProxyOf(std::string_view method) const {
  // Goes from the newest call back and stops at the first of that name, whatever its class. If
  // "start" was called with a proxy and then with 5 alone, the result is null.
  for (auto call = calls_.rbegin(); call != calls_.rend(); ++call) {
    if (call->method != method) continue;
    for (const JavaValue& arg : call->args)
      if (const auto* proxy = std::get_if<std::shared_ptr<JavaProxy>>(&arg)) return *proxy;
    return nullptr;
  }
  return nullptr;
}

void FakeJavaPlugin::CallProxy(std::shared_ptr<JavaProxy> proxy, std::string method, std::vector<JavaValue> args) {
  // AttachTo has the layer set through Attached() before it hands out the fake, so the pointer is
  // there by now.
  layer_->InvokeProxy(std::move(proxy), std::move(method), std::move(args));
}

void FakeJavaPlugin::SendMessage(std::string objectName, std::string method, std::string text) {
  layer_->SendMessage(std::move(objectName), std::move(method), std::move(text));
}

std::optional<JavaValue> FakeJavaPlugin::CallStatic(const std::string& className, const std::string& method,
                                                    const std::vector<JavaValue>& args, JavaKind returns,
                                                    std::string& error) {
  // Recorded before the outcome is known, so calls that fail are listed too.
  calls_.push_back(JavaCall{className, JavaObject(), method, args});
  return Run(className, method, returns, error);
}

std::optional<JavaValue> FakeJavaPlugin::CallMethod(const JavaObject& target, const std::string& method,
                                                    const std::vector<JavaValue>& args, JavaKind returns,
                                                    std::string& error) {
  // A call on a null object is stopped in AndroidJava::Dispatch and does not get recorded.
  calls_.push_back(JavaCall{target.className(), target, method, args});
  return Run(target.className(), method, returns, error);
}

// The order decides: a missing class beats an exception, and an exception beats an answer. A
// scripted answer is returned whatever its kind; Dispatch compares it with `returns`, so a text
// scripted for a bool call fails there.
std::optional<JavaValue> FakeJavaPlugin::Run(const std::string& className, const std::string& method,
                                             JavaKind returns, std::string& error) const {
  if (!classes_.contains(className)) {
    error = "java.lang.ClassNotFoundException: " + className;
    return std::nullopt;
  }
  if (auto thrown = throws_.find({className, method}); thrown != throws_.end()) {
    error = thrown->second;
    return std::nullopt;
  }
  if (auto answer = answers_.find({className, method}); answer != answers_.end()) return answer->second;
  // A void method needs no script: on a known class it succeeds.
  if (returns == JavaKind::Void) return JavaValue(JavaNull{});
  error = fmt::format("java.lang.NoSuchMethodError: {}.{} returning {}", className, method, JavaKindName(returns));
  return std::nullopt;
}

}  // namespace engine
