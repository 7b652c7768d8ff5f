/*
 * Defines the one variant that carries a call argument, with an enum that numbers its
 * alternatives. KindOf reads the kind of a value at run time and KindFor gives the kind of a C++
 * type at compile time, so the two can be compared before a value is unpacked.
 */
#pragma once
// The typed arguments of calls by name: scheduled calls, messages and remote calls.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using Value = std::variant<bool, int32_t, float, std::string, Vector2, Vector3, Quaternion, std::vector<int32_t>,
                           std::vector<float>, std::vector<std::string>, std::vector<uint8_t>>;

// Must keep the order of the variant's alternatives, because KindOf casts the index directly: a
// Vector2 has index 4, and the fifth name here is Vector2.
enum class ValueKind { Bool, Int, Float, String, Vector2, Vector3, Quaternion, IntArray, FloatArray, StringArray, ByteArray };

const char* KindName(ValueKind kind);
inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

// Left without a general body, so a type outside the variant, such as double, yields no constant.
template <class T>
constexpr ValueKind KindFor();
template <> constexpr ValueKind KindFor<bool>() { return ValueKind::Bool; }
template <> constexpr ValueKind KindFor<int32_t>() { return ValueKind::Int; }
template <> constexpr ValueKind KindFor<float>() { return ValueKind::Float; }
template <> constexpr ValueKind KindFor<std::string>() { return ValueKind::String; }
template <> constexpr ValueKind KindFor<Vector2>() { return ValueKind::Vector2; }
template <> constexpr ValueKind KindFor<Vector3>() { return ValueKind::Vector3; }
template <> constexpr ValueKind KindFor<Quaternion>() { return ValueKind::Quaternion; }
template <> constexpr ValueKind KindFor<std::vector<int32_t>>() { return ValueKind::IntArray; }
template <> constexpr ValueKind KindFor<std::vector<float>>() { return ValueKind::FloatArray; }
template <> constexpr ValueKind KindFor<std::vector<std::string>>() { return ValueKind::StringArray; }
template <> constexpr ValueKind KindFor<std::vector<uint8_t>>() { return ValueKind::ByteArray; }

std::string Describe(const std::vector<Value>& args);

}  // namespace engine
