#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "servers/record/web/Language.h"
#include "servers/record/web/SiteText.h"

namespace record::web {

// A page that says why there is nothing to show (not found, refused, unavailable), with the
// name it was about, when there is one, shown as text.
[[nodiscard]] std::string RenderMessagePage(Language language, Caption heading, Caption detail,
                                            std::optional<std::string_view> subject = std::nullopt);

}  // namespace record::web
