#pragma once
// An intent as the headset's Android layer takes it: an action and its typed extras, in the order
// they were put.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AndroidIntent {
  struct Extra {
    std::string name;
    std::variant<std::string, int32_t> value;
    bool operator==(const Extra&) const = default;
  };

  std::string action;
  std::vector<Extra> extras;

  AndroidIntent& PutExtra(std::string name, std::string value);
  AndroidIntent& PutExtra(std::string name, int32_t value);
  // `action` {name="text", name=2} as the log shows it.
  std::string Describe() const;
  bool operator==(const AndroidIntent&) const = default;
};

}  // namespace engine
