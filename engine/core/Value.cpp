/*
 * Turns argument kinds into readable names: Describe maps each value through KindOf and KindName,
 * so the text shows types and never the values.
 */
#include "engine/core/Value.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    case ValueKind::Vector2: return "Vector2";
    case ValueKind::Vector3: return "Vector3";
    case ValueKind::Quaternion: return "Quaternion";
    case ValueKind::IntArray: return "int[]";
    case ValueKind::FloatArray: return "float[]";
    case ValueKind::StringArray: return "string[]";
    case ValueKind::ByteArray: return "byte[]";
  }
  // Reached for a number outside the enum, so callers still get printable text.
  return "?";
}

// A bool, an int and a string give "(bool, int, string)"; an empty list gives "()".
std::string Describe(const std::vector<Value>& args) {
  std::string out = "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += KindName(KindOf(args[i]));
  }
  return out + ")";
}

}  // namespace engine
