#pragma once

#include <string>
#include <string_view>

namespace record::web {

// Text made safe to stand in an HTML element or a quoted attribute: & < > " ' become entities,
// so a name holding markup shows as the letters it is made of.
[[nodiscard]] std::string EscapeHtml(std::string_view text);

}  // namespace record::web
