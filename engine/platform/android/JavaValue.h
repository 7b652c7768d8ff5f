#pragma once
// The typed arguments and answers of calls into Java: null, boolean, int, long, String, an object,
// or a game-side proxy that implements a Java interface. Nothing is converted between kinds: a
// call that asks for a boolean and gets an int is a failed call.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/platform/android/JavaObject.h"

namespace engine {

class JavaProxy;

struct JavaNull {
  bool operator==(const JavaNull&) const = default;
};

using JavaValue = std::variant<JavaNull, bool, int32_t, int64_t, std::string, JavaObject, std::shared_ptr<JavaProxy>>;

// Void is only ever the kind of an answer.
enum class JavaKind { Null, Boolean, Int, Long, String, Object, Proxy, Void };

const char* JavaKindName(JavaKind kind);
inline JavaKind JavaKindOf(const JavaValue& v) { return static_cast<JavaKind>(v.index()); }

// "null", "true", "5", "5L", "\"text\"", "com.example.Thing#3", "proxy com.example.Listener".
std::string DescribeJava(const JavaValue& value);
// The arguments of one call, separated by ", ".
std::string DescribeJava(const std::vector<JavaValue>& values);

// The answer kind a C++ type asks for.
template <class R>
constexpr JavaKind JavaKindFor() {
  if constexpr (std::is_void_v<R>) return JavaKind::Void;
  else if constexpr (std::is_same_v<R, bool>) return JavaKind::Boolean;
  else if constexpr (std::is_same_v<R, int32_t>) return JavaKind::Int;
  else if constexpr (std::is_same_v<R, int64_t>) return JavaKind::Long;
  else if constexpr (std::is_same_v<R, std::string>) return JavaKind::String;
  else {
    static_assert(std::is_same_v<R, JavaObject>, "Java answers are void, boolean, int, long, String or objects");
    return JavaKind::Object;
  }
}

// Arguments, spelt out so that a text never turns into a boolean on its way in.
inline JavaValue ToJava(bool v) { return JavaValue(std::in_place_type<bool>, v); }
inline JavaValue ToJava(int32_t v) { return JavaValue(std::in_place_type<int32_t>, v); }
inline JavaValue ToJava(int64_t v) { return JavaValue(std::in_place_type<int64_t>, v); }
inline JavaValue ToJava(std::string v) { return JavaValue(std::in_place_type<std::string>, std::move(v)); }
inline JavaValue ToJava(const char* v) { return v ? ToJava(std::string(v)) : JavaValue(JavaNull{}); }
inline JavaValue ToJava(JavaObject v) { return JavaValue(std::in_place_type<JavaObject>, std::move(v)); }
inline JavaValue ToJava(JavaNull) { return JavaValue(JavaNull{}); }
template <class P>
  requires std::is_base_of_v<JavaProxy, P>
JavaValue ToJava(std::shared_ptr<P> proxy) {
  return JavaValue(std::in_place_type<std::shared_ptr<JavaProxy>>, std::move(proxy));
}

}  // namespace engine
