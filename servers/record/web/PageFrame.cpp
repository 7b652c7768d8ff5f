/*
 * Builds the HTML document that the page renderers put their content into. They hand over finished
 * markup for the main column, and the language picks both the lang attribute, which the
 * stylesheet's font rules match, and the header's captions.
 */
#include "servers/record/web/PageFrame.h"

#include <fmt/format.h>

#include "servers/record/RecordService.h"
#include "servers/record/web/HtmlEscape.h"
#include "servers/record/web/SiteText.h"
#include "servers/record/web/Stylesheet.h"

namespace record::web {

// `mainHtml` goes in as it stands, so the caller must already have escaped names in it. The
// input's maxlength counts UTF-16 units, which are never more than the UTF-8 bytes FindPlayer
// counts against the same kMaxNameBytes, so the field does not cut a name that would be accepted.
std::string RenderPage(Language language, std::string_view title, std::string_view mainHtml) {
  const auto text = [language](Caption caption) { return SiteText(caption, language); };
  // The search is a plain GET form, so it works without script; /player turns it into the
  // player's own address.
  return fmt::format(
      R"(<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<link rel="stylesheet" href="{css}">
</head>
<body>
<header><div class="column">
<p class="site-title"><a href="/">{site}</a></p>
<form class="search" action="/player" method="get" role="search">
<label for="search-name">{searchLabel}</label>
<input id="search-name" name="name" type="search" maxlength="{maxName}" required autocomplete="off" autocapitalize="none" spellcheck="false">
<button type="submit">{searchButton}</button>
</form>
</div></header>
<main class="column">
{main}</main>
</body>
</html>
)",
      fmt::arg("lang", LanguageTag(language)), fmt::arg("title", EscapeHtml(title)), fmt::arg("css", kStylesheetPath),
      fmt::arg("site", text(Caption::SiteTitle)), fmt::arg("searchLabel", text(Caption::SearchLabel)),
      fmt::arg("maxName", kMaxNameBytes), fmt::arg("searchButton", text(Caption::SearchButton)),
      fmt::arg("main", mainHtml));
}

}  // namespace record::web
