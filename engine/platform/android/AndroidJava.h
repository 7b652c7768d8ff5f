#pragma once
// The game's way into the device's Java layer: call a named static method of a named class, or a
// named method of a Java object, with typed arguments, and get a typed answer; hand Java proxies
// that implement its interfaces; let Java send a text message to a named scene object. Java's
// calls into the game are delivered on the world's main thread at the start of the next frame,
// like every service callback.
//
// Off Android no runtime is attached: the layer says so (isAndroid() is false) and every call
// fails with a logged error. Tests attach FakeJavaPlugin.
//
//   auto& java = world.Service<AndroidJava>();
//   std::optional<JavaObject> thing = java.CallStatic<JavaObject>("com.example.Thing", "getInstance");
//   std::optional<bool> up = java.Call<bool>(*thing, "isUp", 5, std::string("name"));
//   bool done = java.Call<void>(*thing, "stop");
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/android/JavaObject.h"
#include "engine/platform/android/JavaProxy.h"
#include "engine/platform/android/JavaRuntime.h"
#include "engine/platform/android/JavaValue.h"

namespace engine {

// A call's answer: the value, or nothing when the call failed; for void, whether it went through.
template <class R>
using JavaAnswer = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

class AndroidJava final : public WorldService {
 public:
  explicit AndroidJava(World& world);
  ~AndroidJava() override;

  // The headset's start-up attaches the Java VM's runtime; a test attaches the fake plug-in.
  void Attach(std::unique_ptr<JavaRuntime> runtime);
  // The game runs on Android exactly when a Java runtime is there to call.
  bool isAndroid() const { return runtime_ != nullptr; }
  // The engine's current activity; null off Android.
  JavaObject CurrentActivity();

  template <class R, class... A>
  JavaAnswer<R> CallStatic(std::string_view className, std::string_view method, A&&... args) {
    return Typed<R>(Dispatch(nullptr, className, method, {ToJava(std::forward<A>(args))...}, JavaKindFor<R>()));
  }
  template <class R, class... A>
  JavaAnswer<R> Call(const JavaObject& target, std::string_view method, A&&... args) {
    return Typed<R>(Dispatch(&target, target.className(), method, {ToJava(std::forward<A>(args))...},
                             JavaKindFor<R>()));
  }
  // Why the last failed call failed (it was logged too); main thread only.
  const std::string& lastError() const { return lastError_; }

  // Java's side: may come from any thread; each is delivered at the start of the next frame.
  void InvokeProxy(std::shared_ptr<JavaProxy> proxy, std::string method, std::vector<JavaValue> args);
  // A text for `method` of the active scene object named `objectName`, as the device's plug-ins
  // report events.
  void SendMessage(std::string objectName, std::string method, std::string text);

 private:
  std::optional<JavaValue> Dispatch(const JavaObject* target, std::string_view className, std::string_view method,
                                    std::vector<JavaValue> args, JavaKind returns);

  template <class R>
  static JavaAnswer<R> Typed(std::optional<JavaValue> answer) {
    if constexpr (std::is_void_v<R>) {
      return answer.has_value();
    } else {
      if (!answer) return std::nullopt;
      // A null String or object: what Java gave, as the game's empty value.
      if (std::holds_alternative<JavaNull>(*answer)) return R{};
      return std::get<R>(std::move(*answer));
    }
  }

  World& world_;
  MainThreadQueue& queue_;
  std::unique_ptr<JavaRuntime> runtime_;
  std::string lastError_;
};

}  // namespace engine
