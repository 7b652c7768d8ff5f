/*
 * Checks that a Java call has the one expected name and argument list, then unpacks it into the
 * typed OnCallback of the derived class.
 */
#include "engine/platform/android/JavaCallbackProxy.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// A Java String argument: a text, or null.
bool IsText(const JavaValue& v) {
  return std::holds_alternative<std::string>(v) || std::holds_alternative<JavaNull>(v);
}

}  // namespace

void JavaCallbackProxy::Invoke(std::string_view method, const std::vector<JavaValue>& args) {
  if (method != "OnCallback") {
    Log::Errorf("{}: Java called \"{}\", which the interface does not have; ignored", interfaceName(), method);
    return;
  }
  // The size is tested first, so a shorter list is not read past its end. The test for int32_t is
  // what keeps the std::get below from throwing.
  if (args.size() != 3 || !std::holds_alternative<int32_t>(args[0]) || !IsText(args[1]) || !IsText(args[2])) {
    Log::Errorf("{}.OnCallback: expected (int, String, String), got ({}); ignored", interfaceName(),
                DescribeJava(args));
    return;
  }
  const auto* message = std::get_if<std::string>(&args[1]);
  const auto* json = std::get_if<std::string>(&args[2]);
  OnCallback(std::get<int32_t>(args[0]), message ? *message : std::string(),
             json ? std::optional<std::string>(*json) : std::nullopt);
}

}  // namespace engine
