#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace record {

// The fields of one form post, in the order they came.
class Form {
 public:
  Form() = default;
  Form(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

  void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

  // A field given once, in valid UTF-8, within `maxBytes`; RequestError (400) otherwise.
  [[nodiscard]] std::string_view Text(std::string_view field, std::size_t maxBytes) const;

  // As Text(), and also not empty and free of control characters and the reply separators: what
  // names, games and versions must be, since they are echoed inside replies.
  [[nodiscard]] std::string_view Label(std::string_view field, std::size_t maxBytes) const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace record
