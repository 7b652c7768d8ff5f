#pragma once
// The result codes of the portal's answers. Any other code the plug-in gives is carried unchanged.
#include <cstdint>

namespace game::OrvekMiravoGame {

class Constants {
 public:
  static constexpr int32_t SUCCESS = 0;
  static constexpr int32_t ERROR_UNKNOWN = 1000;
  static constexpr int32_t ERROR_NOT_AUTHENTICATE = 1001;
  static constexpr int32_t ERROR_SERVICE_IS_UNAVAILABLE = 1002;
  static constexpr int32_t ERROR_NOT_INITIALIZED = 1003;
  static constexpr int32_t ERROR_INVALID_ARGUMENT = 1004;
};

}  // namespace game::OrvekMiravoGame
