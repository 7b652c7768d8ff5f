/*
 * Fills a message card from two captions and wraps it with RenderPage, the heading serving as both
 * h1 and document title.
 */
#include "servers/record/web/MessagePage.h"

#include <fmt/format.h>

#include "servers/record/web/HtmlEscape.h"
#include "servers/record/web/PageFrame.h"

namespace record::web {

std::string RenderMessagePage(Language language, Caption heading, Caption detail,
                              std::optional<std::string_view> subject) {
  // Only the subject comes from outside the caption table, so it alone is escaped; bdi keeps its
  // writing direction from disturbing the sentence around it.
  const std::string shown =
      subject ? fmt::format(R"( <bdi class="missing">{}</bdi>)", EscapeHtml(*subject)) : std::string{};
  const std::string main = fmt::format(
      R"(<h1>{}</h1>
<div class="card"><p class="detail">{}{}</p></div>
<a class="back" href="/">{}</a>
)",
      SiteText(heading, language), SiteText(detail, language), shown, SiteText(Caption::BackToBoard, language));
  return RenderPage(language, SiteText(heading, language), main);
}

}  // namespace record::web
