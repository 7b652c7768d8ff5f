/*
 * Turns a browser's Accept-Language header into one of the site's languages. ChooseLanguage cuts
 * the header at its commas and each element at its first semicolon; the part before goes to
 * LanguageOfRange, the part after to QualityOf, which hands a q-value to ParseQuality. An element
 * counts only if both give a result, so a malformed one is skipped while the rest still compete.
 */
#include "servers/record/web/Language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace record::web {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A q-value as thousandths: "1", "1.000", "0", "0.8", "0.125". Nullopt for anything else, which
// drops the range it belongs to.
std::optional<int> ParseQuality(std::string_view text) {
  if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
  if (text.size() > 1 && (text[1] != '.' || text.size() > 5)) return std::nullopt;
  int thousandths = (text[0] - '0') * 1000;
  int scale = 100;
  // At most three digits are left here, so scale is still 1 for the last of them: "0.125" adds
  // 100, 20 and 5. The min keeps substr in range for a bare "0" or "1".
  for (const char c : text.substr(std::min<std::size_t>(2, text.size()))) {
    if (c < '0' || c > '9') return std::nullopt;
    thousandths += (c - '0') * scale;
    scale /= 10;
  }
  // Catches a leading 1 with a non-zero fraction, such as "1.5", which adds up to 1500.
  if (thousandths > 1000) return std::nullopt;
  return thousandths;
}

std::optional<Language> LanguageOfRange(std::string_view range) {
  // Just the part before the first hyphen counts, so "zh-TW" and "zh-CN" both give Chinese.
  const std::string primary = Lower(range.substr(0, range.find('-')));
  if (primary == "ko") return Language::Korean;
  if (primary == "zh") return Language::Chinese;
  if (primary == "en" || primary == "*") return Language::English;
  return std::nullopt;
}

// The quality of one element of the header ("zh-CN;q=0.8"), 1000 when it names none.
std::optional<int> QualityOf(std::string_view parameters) {
  int quality = 1000;
  while (!parameters.empty()) {
    const std::size_t end = parameters.find(';');
    const std::string_view parameter = Trim(parameters.substr(0, end));
    parameters = end == std::string_view::npos ? std::string_view{} : parameters.substr(end + 1);
    if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
      const std::optional<int> parsed = ParseQuality(parameter.substr(2));
      if (!parsed) return std::nullopt;
      quality = *parsed;
    }
  }
  return quality;
}

}  // namespace

Language ChooseLanguage(std::optional<std::string_view> acceptLanguage) {
  Language best = Language::English;
  int bestQuality = 0;
  std::string_view rest = acceptLanguage.value_or(std::string_view{});
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view element = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t semicolon = element.find(';');
    const std::optional<Language> language = LanguageOfRange(Trim(element.substr(0, semicolon)));
    const std::optional<int> quality =
        QualityOf(semicolon == std::string_view::npos ? std::string_view{} : element.substr(semicolon + 1));
    // Strictly greater keeps the earlier of two equals, and starting from 0 means a q=0 range is
    // never chosen. "en;q=0.5, ko;q=0.8" ends at Korean with 800.
    if (language && quality && *quality > bestQuality) {
      best = *language;
      bestQuality = *quality;
    }
  }
  return best;
}

std::string_view LanguageTag(Language language) {
  static constexpr std::array<std::string_view, 3> kTags{"en", "ko", "zh"};
  return kTags[static_cast<std::size_t>(language)];
}

}  // namespace record::web
