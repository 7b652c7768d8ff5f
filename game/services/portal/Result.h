#pragma once
// One answer of the portal: a code (0 is success), the plug-in's error text and the decoded data.
// `data` is absent when there is none: on every failure, and on a success that came without JSON.
// Operations whose answer carries no data at all use Result<std::monostate>.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/services/portal/Constants.h"

namespace game::OrvekMiravoGame {

template <class T>
class Result {
 public:
  Result() = default;
  Result(int32_t resultCode, std::string message, std::optional<T> value)
      : code(resultCode), errorMessage(std::move(message)), data(std::move(value)) {}

  static Result Success(std::optional<T> data) { return Result(Constants::SUCCESS, "", std::move(data)); }
  static Result Error(int32_t code, std::string message) { return Result(code, std::move(message), std::nullopt); }

  bool IsSuccess() const { return code == Constants::SUCCESS; }

  // "Result [SUCCESS data: ...]" or "Result [FAIL code: 1001, errorMessage: ...]".
  std::string ToString() const {
    if (!IsSuccess()) return "Result [FAIL code: " + std::to_string(code) + ", errorMessage: " + errorMessage + "]";
    return "Result [SUCCESS data: " + (data ? TextOf(*data) : std::string("null")) + "]";
  }

  int32_t code = Constants::SUCCESS;
  std::string errorMessage;
  std::optional<T> data;

 private:
  template <class U>
  static std::string TextOf(const U& value) {
    if constexpr (std::is_same_v<U, std::monostate>) {
      return "null";
    } else {
      return value.ToString();
    }
  }
  // Every element followed by ", ", and the last separator taken off again.
  template <class U>
  static std::string TextOf(const std::vector<U>& list) {
    std::string joined;
    for (const U& item : list) joined += TextOf(item) + ", ";
    if (joined.size() > 2) joined.resize(joined.size() - 2);
    return joined;
  }
};

// The caller's callback of an asynchronous operation.
template <class T>
using ResultAction = std::function<void(Result<T>)>;

}  // namespace game::OrvekMiravoGame
