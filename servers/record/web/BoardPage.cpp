/*
 * Renders the score board as an HTML page: a table with one row per entry, or a short notice when
 * there are none, placed in the site's common page frame. Captions follow the chosen language.
 */
#include "servers/record/web/BoardPage.h"

#include <fmt/format.h>

#include "servers/record/web/HtmlEscape.h"
#include "servers/record/web/PageFrame.h"
#include "servers/record/web/SiteText.h"
#include "servers/record/web/UrlText.h"

namespace record::web {

namespace {

std::string RankCell(std::int64_t rank) {
  // Goes by rank and not by row, so players tied at 2 both get medal-2, while rank 4 is a plain
  // number.
  if (rank <= 3) return fmt::format(R"(<span class="medal medal-{0}">{0}</span>)", rank);
  return std::to_string(rank);
}

// <bdi> keeps a right-to-left name from reordering the cells around it.
std::string Row(const BoardEntry& entry) {
  // In the link the name is percent-encoded for the URL path and then escaped for the attribute;
  // the visible name is only escaped. Rank and score are numbers and need neither.
  return fmt::format(
      R"(<tr><td class="rank">{}</td><td class="name"><a href="/player/{}"><bdi>{}</bdi></a></td><td class="score">{}</td></tr>
)",
      RankCell(entry.rank), EscapeHtml(PercentEncode(entry.name)), EscapeHtml(entry.name), entry.score);
}

}  // namespace

std::string RenderBoardPage(std::span<const BoardEntry> top, Language language) {
  const auto text = [language](Caption caption) { return SiteText(caption, language); };
  std::string main = fmt::format("<h1>{}</h1>\n<div class=\"card\">\n", text(Caption::BoardHeading));
  if (top.empty()) {
    main += fmt::format("<p class=\"empty\">{}</p>\n", text(Caption::NoScores));
  } else {
    main += fmt::format(
        R"(<table>
<thead><tr><th class="rank" scope="col">{}</th><th class="name" scope="col">{}</th><th class="score" scope="col">{}</th></tr></thead>
<tbody>
)",
        text(Caption::Rank), text(Caption::Name), text(Caption::Score));
    for (const BoardEntry& entry : top) main += Row(entry);
    main += "</tbody>\n</table>\n";
  }
  main += "</div>\n";
  return RenderPage(language, text(Caption::SiteTitle), main);
}

}  // namespace record::web
