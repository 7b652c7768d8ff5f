/*
 * Looks up keys in one parsed JSON object and converts the values strictly. The getters go through
 * Find, which turns a missing key and a null alike into a null pointer, and throw the Fault that
 * Wrong builds when a value does not fit. The reader holds a reference to the JSON, so the
 * document must outlive it.
 */
#include "game/services/portal/JsonObjectReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <limits>

namespace game::OrvekMiravoGame {

namespace {

// Whole numbers may come as 12, as 12.0 or as 1.2e1; anything outside [lowest, highest] is a fault.
// The bounds are compared as doubles before any conversion, since converting an out-of-range
// double is undefined.
template <class I>
bool FitsWhole(const nlohmann::json& v, I& out) {
  // Must come before the is_number_integer test, which is true for unsigned values too: read as
  // int64, 9223372036854775808 would turn negative.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(i);
    return true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2^63 is exactly representable; every double below it converts to int64 safely.
    const double below = -std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double above = std::ldexp(1.0, std::numeric_limits<I>::digits);
    // For int32, `digits` is 31, so d must lie from -2147483648 to below 2147483648. The upper
    // test is strict because 2^63 itself does not fit an int64. The negated form also refuses NaN,
    // and trunc refuses 12.5.
    if (!(d >= below && d < above) || std::trunc(d) != d) return false;
    out = static_cast<I>(d);
    return true;
  }
  return false;
}

}  // namespace

JsonObjectReader::JsonObjectReader(const nlohmann::json& object, std::string path)
    : object_(object), path_(std::move(path)) {
  if (!object_.is_object())
    throw Fault(fmt::format("{}: expected an object, found {}", path_.empty() ? "the text" : path_,
                            object_.type_name()));
}

// The pointer leads into the document and is valid only while that lives unchanged.
const nlohmann::json* JsonObjectReader::Find(std::string_view key) const {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string JsonObjectReader::PathOf(std::string_view key) const {
  // Inside "items[2]" the key "uid" gives "items[2].uid"; at the top it stays "uid".
  return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
}

JsonObjectReader::Fault JsonObjectReader::Wrong(std::string_view key, std::string_view expected,
                                                const nlohmann::json& found) const {
  // Numbers are shown by value, since the value may be what is out of range; other kinds by type
  // name, as in "found boolean".
  std::string shown = found.is_number() ? found.dump() : std::string(found.type_name());
  return Fault(fmt::format("\"{}\": expected {}, found {}", PathOf(key), expected, shown));
}

std::string JsonObjectReader::Text(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return {};
  if (!v->is_string()) throw Wrong(key, "a text", *v);
  return v->get<std::string>();
}

bool JsonObjectReader::Bool(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  if (!v) return false;
  if (!v->is_boolean()) throw Wrong(key, "true or false", *v);
  return v->get<bool>();
}

int32_t JsonObjectReader::Int(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  int32_t out = 0;
  // A missing key skips the check and leaves `out` at 0.
  if (v && !FitsWhole(*v, out)) throw Wrong(key, "a whole number from -2147483648 to 2147483647", *v);
  return out;
}

int64_t JsonObjectReader::Long(std::string_view key) const {
  const nlohmann::json* v = Find(key);
  int64_t out = 0;
  if (v && !FitsWhole(*v, out)) throw Wrong(key, "a whole number of at most 64 bits", *v);
  return out;
}

}  // namespace game::OrvekMiravoGame
