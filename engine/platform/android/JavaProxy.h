#pragma once
// A game-side object standing in for an implementation of a Java interface: the runtime hands
// Java's calls of the interface's methods to Invoke, always on the world's main thread at the
// start of a frame (see AndroidJava), whichever thread Java made them on.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/android/JavaValue.h"

namespace engine {

class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  // The fully qualified name of the Java interface this proxy implements.
  const std::string& interfaceName() const { return interfaceName_; }

  virtual void Invoke(std::string_view method, const std::vector<JavaValue>& args) = 0;

 private:
  std::string interfaceName_;
};

}  // namespace engine
