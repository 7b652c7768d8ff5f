#pragma once
// Reads the keys of one JSON object into a record, checking what it reads. A missing key (or a
// null) gives the field's default, as the plug-in leaves out what it has not got; a value of the
// wrong kind, or a number the field cannot hold, is a fault that names the key's path and what
// was found, and decoding stops there. Keys nobody reads are ignored.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game::OrvekMiravoGame {

class JsonObjectReader {
 public:
  class Fault : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // `path` is where the object sits in the whole text ("" for the top, "items[2]" further in).
  JsonObjectReader(const nlohmann::json& object, std::string path);

  std::string Text(std::string_view key) const;
  bool Bool(std::string_view key) const;
  int32_t Int(std::string_view key) const;
  int64_t Long(std::string_view key) const;

  // A nested record: T::ReadJson(reader).
  template <class T>
  T Record(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    return v ? T::ReadJson(JsonObjectReader(*v, PathOf(key))) : T{};
  }
  template <class T>
  std::vector<T> List(std::string_view key) const {
    std::vector<T> out;
    const nlohmann::json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) throw Wrong(key, "a list", *v);
    for (size_t i = 0; i < v->size(); ++i)
      out.push_back(T::ReadJson(JsonObjectReader((*v)[i], PathOf(key) + "[" + std::to_string(i) + "]")));
    return out;
  }

 private:
  const nlohmann::json* Find(std::string_view key) const;
  std::string PathOf(std::string_view key) const;
  Fault Wrong(std::string_view key, std::string_view expected, const nlohmann::json& found) const;

  const nlohmann::json& object_;
  std::string path_;
};

}  // namespace game::OrvekMiravoGame
