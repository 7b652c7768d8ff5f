#pragma once

#include <string_view>

namespace record::web {

inline constexpr std::string_view kStylesheetPath = "/site.css";

// The site's one stylesheet: a single fluid column that reads on a phone as well as a desktop.
[[nodiscard]] std::string_view Stylesheet();

}  // namespace record::web
