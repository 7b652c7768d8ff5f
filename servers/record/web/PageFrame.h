#pragma once

#include <string>
#include <string_view>

#include "servers/record/web/Language.h"

namespace record::web {

// A whole HTML document: the head (viewport, stylesheet), a header with the site's title and
// the search by name, then `mainHtml`. `title` is plain text and is escaped here.
[[nodiscard]] std::string RenderPage(Language language, std::string_view title, std::string_view mainHtml);

}  // namespace record::web
