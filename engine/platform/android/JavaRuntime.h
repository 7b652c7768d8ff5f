#pragma once
// What a Java runtime has to offer the game: calls of static and instance methods with typed
// arguments and a typed answer, and the application's current activity. The headset's runtime
// speaks to the Java VM; FakeJavaPlugin plays a scripted plug-in for tests. Java's calls back into
// the game (proxies, messages to scene objects) go through the AndroidJava it is attached to.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/android/JavaObject.h"
#include "engine/platform/android/JavaValue.h"

namespace engine {

class AndroidJava;

class JavaRuntime {
 public:
  virtual ~JavaRuntime() = default;

  // Once, before any call: where Java's calls into the game go. `layer` outlives the runtime.
  virtual void Attached(AndroidJava& layer) = 0;

  // The answer, of kind `returns` (JavaNull for void, or for a null String or object); nothing,
  // with the reason in `error`, when the class or method is missing, the answer is of another
  // kind, or Java threw.
  virtual std::optional<JavaValue> CallStatic(const std::string& className, const std::string& method,
                                              const std::vector<JavaValue>& args, JavaKind returns,
                                              std::string& error) = 0;
  virtual std::optional<JavaValue> CallMethod(const JavaObject& target, const std::string& method,
                                              const std::vector<JavaValue>& args, JavaKind returns,
                                              std::string& error) = 0;

  virtual JavaObject CurrentActivity() = 0;
};

}  // namespace engine
