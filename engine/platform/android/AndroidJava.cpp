/*
 * Carries calls both ways between the game and the attached Java runtime. Calls out pass through
 * Dispatch, which runs them at once on the caller's thread, checks the kind of the answer and
 * turns a failure into a logged error and an empty result. Calls in become tasks on the world's
 * main-thread queue, so they run there and not on the thread Java used.
 */
#include "engine/platform/android/AndroidJava.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"

namespace engine {

AndroidJava::AndroidJava(World& world) : world_(world), queue_(world.Service<MainThreadQueue>()) {}

// The runtime goes first: Java must stop reaching a layer that is being taken down.
AndroidJava::~AndroidJava() { runtime_.reset(); }

void AndroidJava::Attach(std::unique_ptr<JavaRuntime> runtime) {
  // Stored before it is told, so isAndroid() is already true inside Attached(). A null runtime
  // detaches the current one.
  runtime_ = std::move(runtime);
  if (runtime_) runtime_->Attached(*this);
}

JavaObject AndroidJava::CurrentActivity() { return runtime_ ? runtime_->CurrentActivity() : JavaObject(); }

std::optional<JavaValue> AndroidJava::Dispatch(const JavaObject* target, std::string_view className,
                                               std::string_view method, std::vector<JavaValue> args,
                                               JavaKind returns) {
  std::string where = target ? fmt::format("{}.{}({})", target->Describe(), method, DescribeJava(args))
                             : fmt::format("{}.{}({})", className, method, DescribeJava(args));
  std::string error;
  std::optional<JavaValue> answer;
  if (!runtime_) error = "not on Android: there is no Java runtime";
  else if (target && target->isNull()) error = "called on null";
  else if (target) answer = runtime_->CallMethod(*target, std::string(method), args, returns, error);
  else answer = runtime_->CallStatic(std::string(className), std::string(method), args, returns, error);

  // The runtime's word is checked, not trusted: an answer of the wrong kind must not reach a std::get.
  if (answer) {
    JavaKind got = JavaKindOf(*answer);
    // JavaNull passes for these three kinds, and Typed() then turns it into an empty value or, for
    // void, into true. Where a bool was asked for, JavaNull is an error.
    bool nullable = returns == JavaKind::String || returns == JavaKind::Object || returns == JavaKind::Void;
    if (got != returns && !(got == JavaKind::Null && nullable)) {
      error = fmt::format("answered {} where {} was asked for", JavaKindName(got), JavaKindName(returns));
      answer.reset();
    }
  }
  if (!answer) {
    // A later call that succeeds leaves this text in place, so it says something about a call just
    // after that call came back empty.
    lastError_ = fmt::format("{}: {}", where, error.empty() ? "failed" : error);
    Log::Error("Java call " + lastError_);
  }
  return answer;
}

void AndroidJava::InvokeProxy(std::shared_ptr<JavaProxy> proxy, std::string method, std::vector<JavaValue> args) {
  if (!proxy) {
    Log::Errorf("Java called \"{}\" on a null proxy; ignored", method);
    return;
  }
  // Built before the captures below move the proxy and the method name away.
  std::string what = fmt::format("{}.{}", proxy->interfaceName(), method);
  queue_.Post(std::move(what), [proxy = std::move(proxy), method = std::move(method), args = std::move(args)] {
    proxy->Invoke(method, args);
  });
}

void AndroidJava::SendMessage(std::string objectName, std::string method, std::string text) {
  std::string what = fmt::format("message \"{}\" for \"{}\"", method, objectName);
  // The task runs after this call has returned, so it owns its texts; only the world is held by
  // reference.
  queue_.Post(std::move(what), [&world = world_, objectName = std::move(objectName), method = std::move(method),
                                text = std::move(text)] { world.SendMessage(objectName, method, {Value(text)}); });
}

}  // namespace engine
