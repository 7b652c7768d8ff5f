/*
 * Spells Java values and kinds as short text for people to read. The list form calls the
 * single-value form on each argument, and that one picks its wording from the type the variant
 * holds.
 */
#include "engine/platform/android/JavaValue.h"

#include <spdlog/fmt/fmt.h>

#include "engine/platform/android/JavaProxy.h"

namespace engine {

const char* JavaKindName(JavaKind kind) {
  switch (kind) {
    case JavaKind::Null: return "null";
    case JavaKind::Boolean: return "boolean";
    case JavaKind::Int: return "int";
    case JavaKind::Long: return "long";
    case JavaKind::String: return "String";
    case JavaKind::Object: return "object";
    case JavaKind::Proxy: return "proxy";
    case JavaKind::Void: return "void";
  }
  // Reached only by a number outside the listed kinds, which a cast to JavaKind can carry.
  return "?";
}

std::string DescribeJava(const JavaValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // The final else takes the one type left, the proxy pointer; an empty pointer reads
        // "null", the same as JavaNull.
        if constexpr (std::is_same_v<T, JavaNull>) return "null";
        else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, int32_t>) return std::to_string(v);
        else if constexpr (std::is_same_v<T, int64_t>) return std::to_string(v) + "L";
        else if constexpr (std::is_same_v<T, std::string>) return fmt::format("\"{}\"", v);
        else if constexpr (std::is_same_v<T, JavaObject>) return v.Describe();
        else return v ? "proxy " + v->interfaceName() : std::string("null");
      },
      value);
}

std::string DescribeJava(const std::vector<JavaValue>& values) {
  std::string out;
  // An empty out marks the first argument, so 5 and true give "5, true".
  for (const JavaValue& v : values) out += (out.empty() ? "" : ", ") + DescribeJava(v);
  return out;
}

}  // namespace engine
