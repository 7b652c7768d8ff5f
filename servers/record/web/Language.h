#pragma once

#include <optional>
#include <string_view>

namespace record::web {

// The site's languages, numbered as the rows of the game's own text tables.
enum class Language { English = 0, Korean = 1, Chinese = 2 };

// The language the browser likes best among ours, by the Accept-Language header's q-values
// (equal values: the one listed first); English when the header is absent or names none of them.
[[nodiscard]] Language ChooseLanguage(std::optional<std::string_view> acceptLanguage);

// "en", "ko" or "zh", for the page's lang attribute and Content-Language.
[[nodiscard]] std::string_view LanguageTag(Language language);

}  // namespace record::web
