#pragma once
// The proxy for a Java callback interface whose one method reports the end of an asynchronous
// operation: "OnCallback"(int code, String errorMessage, String json). Java's null texts arrive
// as an empty message and an absent JSON text. A call of another method, or with arguments of
// other kinds, is logged and goes no further.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/android/JavaProxy.h"

namespace engine {

class JavaCallbackProxy : public JavaProxy {
 public:
  using JavaProxy::JavaProxy;

  void Invoke(std::string_view method, const std::vector<JavaValue>& args) final;

 protected:
  virtual void OnCallback(int32_t code, std::string errorMessage, std::optional<std::string> json) = 0;
};

}  // namespace engine
