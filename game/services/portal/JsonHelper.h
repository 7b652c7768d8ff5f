#pragma once
// The portal's JSON: one record as an object whose keys are the record's field names, and a list
// as a wrapper object whose only key "items" holds the array. Decoding never guesses: a text that
// is not JSON, or JSON of another shape, gives nothing and the decoder's reason; a missing key
// gives the field's default, and a missing or null "items" an empty list. Encoding replaces bytes
// that are not UTF-8 with U+FFFD rather than failing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/portal/JsonObjectReader.h"

namespace game::OrvekMiravoGame {

class JsonHelper {
 public:
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json, std::string& error) {
    std::optional<std::vector<T>> out;
    Read(json, error, [&](const JsonObjectReader& in) { out = in.List<T>("items"); });
    return out;
  }
  template <class T>
  static std::string ToJson(const std::vector<T>& list) {
    nlohmann::json items = nlohmann::json::array();
    for (const T& item : list) items.push_back(Object(item));
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper["items"] = std::move(items);
    return Dump(wrapper);
  }

  template <class T>
  static std::optional<T> Decode(std::string_view json, std::string& error) {
    std::optional<T> out;
    Read(json, error, [&](const JsonObjectReader& in) { out = T::ReadJson(in); });
    return out;
  }
  template <class T>
  static std::string Encode(const T& record) {
    return Dump(Object(record));
  }

 private:
  // Parses `json` as an object and hands it to `read`; false, with the reason in `error`, on any fault.
  static bool Read(std::string_view json, std::string& error, const std::function<void(const JsonObjectReader&)>& read);
  static std::string Dump(const nlohmann::json& doc);
  template <class T>
  static nlohmann::json Object(const T& record) {
    nlohmann::json out = nlohmann::json::object();
    record.WriteJson(out);
    return out;
  }
};

}  // namespace game::OrvekMiravoGame
