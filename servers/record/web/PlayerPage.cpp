/*
 * Renders a player's summary as a list of label and value pairs inside the common page frame. The
 * pairs are gathered into one string first, with a worded placeholder where the summary has no
 * figure, and that string is then set into the card.
 */
#include "servers/record/web/PlayerPage.h"

#include <fmt/format.h>

#include <cmath>

#include "servers/record/web/HtmlEscape.h"
#include "servers/record/web/PageFrame.h"
#include "servers/record/web/SiteText.h"

namespace record::web {

namespace {

// Neither argument is escaped: callers pass captions and formatted numbers. A player's name would
// need EscapeHtml first.
std::string Stat(std::string_view label, std::string_view value) {
  return fmt::format("<div><dt>{}</dt><dd>{}</dd></div>\n", label, value);
}

std::string MissingStat(std::string_view label, std::string_view why) {
  return fmt::format("<div><dt>{}</dt><dd class=\"none\">{}</dd></div>\n", label, why);
}

}  // namespace

std::string RenderPlayerPage(const PlayerSummary& player, Language language) {
  const auto text = [language](Caption caption) { return SiteText(caption, language); };
  std::string stats;
  // Score and rank come from the same board row, so they are shown or missing together.
  if (player.best) {
    stats += Stat(text(Caption::BestScore), std::to_string(player.best->score));
    stats += Stat(text(Caption::Rank), std::to_string(player.best->rank));
  } else {
    stats += MissingStat(text(Caption::BestScore), text(Caption::NotOnBoard));
    stats += MissingStat(text(Caption::Rank), text(Caption::NotOnBoard));
  }
  stats += Stat(text(Caption::Wins), std::to_string(player.wins));
  stats += Stat(text(Caption::Losses), std::to_string(player.losses));
  if (const std::optional<double> rate = player.WinRate()) {
    // Rounded to a whole percent: 2 wins and 1 loss give 0.667, shown as 67%.
    stats += Stat(text(Caption::WinRate), fmt::format("{}%", std::lround(*rate * 100.0)));
  } else {
    stats += MissingStat(text(Caption::WinRate), text(Caption::NoMatches));
  }

  const std::string main = fmt::format(
      R"(<h1 class="player-name"><bdi>{}</bdi></h1>
<div class="card"><dl class="stats">
{}</dl></div>
<a class="back" href="/">{}</a>
)",
      EscapeHtml(player.name), stats, text(Caption::BackToBoard));
  // The name goes in raw because RenderPage escapes the title; escaping it here too would show "&"
  // as "&amp;".
  return RenderPage(language, fmt::format("{} - {}", player.name, text(Caption::SiteTitle)), main);
}

}  // namespace record::web
