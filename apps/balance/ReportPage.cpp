/*
 * Builds the report page as one growing string. ReportPage::Html writes the head and an
 * introduction from the plan, then appends three tables and the figures. The table helpers share
 * one shape: a header row from SkillHeader, then a row per stage with a cell per skill, looked up
 * in the report by the two indexes. Plot titles, captions and the note pass through Escape, while
 * stage names and numbers go in as they are. Pictures are embedded as base64 text, so the page
 * loads no other file.
 */
#include "apps/balance/ReportPage.h"

#include <sodium.h>
#include <spdlog/fmt/fmt.h>

#include <initializer_list>

namespace balance {

namespace {

// Html passes this to fmt as an argument instead of writing it into the format string, where the
// braces of the CSS would be read as replacement fields.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:2em auto;max-width:1650px;padding:0 1em;color:#222;line-height:1.45}"
    "table{border-collapse:collapse;margin:0.5em 0 1.5em}th,td{border:1px solid #ccc;padding:0.25em 0.6em;"
    "text-align:right}th{background:#f3f3f3}td.w{color:#1a7f37}td.l{color:#b42318}"
    "img{max-width:100%;height:auto;border:1px solid #eee}figure{margin:1em 0 2em}figcaption{color:#555}"
    ".note{background:#fff4e5;border:1px solid #f0b35e;padding:0.6em 1em}small{color:#666}";

// Makes text fit for element content and for double-quoted attributes such as alt, hence the quote
// case. It reads the input once and writes to a separate string, so the ampersand of an entity it
// has just written is not escaped again: a<b becomes a&lt;b.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Base64(const std::string& bytes) {
  // The encoded length includes the terminating zero that sodium_bin2base64 writes, so the buffer
  // needs room for it: 3 bytes give 4 characters plus the zero, 5 in all. Without the pop_back
  // below, that zero would end up in the page.
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.pop_back();  // the terminating zero
  return text;
}

// Takes a fraction and gives whole percents without a sign. Each value is rounded alone, so a
// cell's parts need not add up to 100: three rates of one third print as 33 · 33 · 33.
std::string Pct(double rate) { return fmt::format("{:.0f}", 100.0 * rate); }

// A header row: the columns named first, then one a skill.
std::string SkillHeader(const BalancePlan& plan, std::initializer_list<const char*> first) {
  std::string row = "<tr>";
  for (const char* name : first) row += fmt::format("<th>{}</th>", name);
  for (float skill : plan.skills) row += fmt::format("<th>skill {}</th>", skill);
  return row + "</tr>\n";
}

std::string RatesTable(const BalanceReport& report) {
  const BalancePlan& plan = report.plan();
  std::string html = "<table>\n" + SkillHeader(plan, {"won · drawn · lost, %"});
  for (size_t s = 0; s < plan.stages.size(); ++s) {
    html += "<tr><th>" + StageName(plan.stages[s]) + "</th>";
    for (size_t k = 0; k < plan.skills.size(); ++k) {
      const CellTally& c = report.cell(s, k);
      // Wins are tested first, so a cell with half won and half lost is marked as won. With 45%
      // won, 40% lost and the rest drawn, neither side reaches half and the class stays empty.
      const char* tone = c.Rate(c.wins) >= 0.5 ? "w" : c.Rate(c.losses) >= 0.5 ? "l" : "";
      html += fmt::format("<td class=\"{}\">{} · {} · {}{}</td>", tone, Pct(c.Rate(c.wins)), Pct(c.Rate(c.draws)),
                          Pct(c.Rate(c.losses)), c.unfinished ? fmt::format(" <small>({} unfinished)</small>", c.unfinished) : "");
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string ArrowsTable(const BalanceReport& report) {
  const BalancePlan& plan = report.plan();
  // The three names must match the three cells each row writes before its skill columns; otherwise
  // the skill headings would stand over the wrong numbers. The first is empty because stage names
  // fill that column.
  std::string html = "<table>\n" + SkillHeader(plan, {"", "computer", "even odds at skill"});
  for (size_t s = 0; s < plan.stages.size(); ++s) {
    // Empty when the report has no such skill for the stage; the row then says "none" instead of
    // reading the optional.
    std::optional<float> even = report.EvenOddsSkill(s);
    html += fmt::format("<tr><th>{}</th><td>{:.2f}</td><td>{}</td>", StageName(plan.stages[s]), report.ComputerArrows(s).mean(),
                        even ? fmt::format("{:.2f}", *even) : "none");
    for (size_t k = 0; k < plan.skills.size(); ++k) html += fmt::format("<td>{:.2f}</td>", report.cell(s, k).player.mean());
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

std::string SetsTable(const BalanceReport& report) {
  const BalancePlan& plan = report.plan();
  std::string html = "<table>\n" + SkillHeader(plan, {"ended after 3 · 4 · 5 sets, %"});
  for (size_t s = 0; s < plan.stages.size(); ++s) {
    html += "<tr><th>" + StageName(plan.stages[s]) + "</th>";
    for (size_t k = 0; k < plan.skills.size(); ++k) {
      const CellTally& c = report.cell(s, k);
      // A set count with no entry in endedAfterSets counts as 0. The contains test keeps at() from
      // being asked for an absent key.
      auto ended = [&](int sets) { return c.endedAfterSets.contains(sets) ? c.endedAfterSets.at(sets) : 0; };
      html += fmt::format("<td>{} · {} · {}</td>", Pct(c.Rate(ended(3))), Pct(c.Rate(ended(4))), Pct(c.Rate(ended(5))));
    }
    html += "</tr>\n";
  }
  return html + "</table>\n";
}

}  // namespace

std::string ReportPage::Html(const BalanceReport& report, const std::vector<DrawnPlot>& pictures, const std::string& note) {
  const BalancePlan& plan = report.plan();
  // The widest 95% interval of a rate measured on one cell's matches is the one of a rate of one half.
  auto [low, high] = WilsonInterval(plan.matchesPerCell / 2, plan.matchesPerCell);
  // The ± figure is half the interval's width in percentage points, hence 50 and not 100: an
  // interval from 0.40 to 0.60 prints as ±10.
  std::string html = fmt::format(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Balance of single play</title>\n<style>{}</style>\n</head>\n<body>\n"
      "<h1>Balance of single play</h1>\n"
      "<p>The automatic archer (<code>archery --autoplay --skill X</code>) played {} matches against the computer "
      "archer for every stage and skill below, {} matches in all, from seed {} in frames of {} s. Skill is how "
      "steady its aim is, from 0 (wild) to 1 (steady), and how far it leans into the wind. A rate read off one "
      "cell's {} matches is known to within about ±{:.0f} points (95%). Stages are numbered as the game shows them: "
      "stage 1 is <code>--stage 0</code>.</p>\n",
      kStyle, plan.matchesPerCell, plan.matchCount(), plan.seed, plan.frameTime, plan.matchesPerCell,
      50.0 * (high - low));
  html += "<h2>Results</h2>\n" + RatesTable(report);
  html += "<h2>Arrows</h2>\n<p>The mean score of an arrow: the computer's, then the automatic archer's at each skill; and "
          "the skill at which the automatic archer wins half of its matches, read between the skills played (\"none\" "
          "when no skill played wins half).</p>\n" +
          ArrowsTable(report);
  html += "<h2>Length of the matches</h2>\n" + SetsTable(report);
  html += "<h2>Plots</h2>\n";
  // The note is shown only when there are no pictures; with even one picture it is ignored.
  if (pictures.empty()) html += "<p class=\"note\">" + Escape(note) + "</p>\n";
  // The title goes into an attribute and the caption into element text, so both are escaped. The
  // base64 alphabet has no quotes or angle brackets, so the picture data can stand in src as it
  // is.
  for (const DrawnPlot& p : pictures)
    html += fmt::format("<figure>\n<img alt=\"{}\" src=\"data:image/png;base64,{}\">\n<figcaption>{}</figcaption>\n</figure>\n",
                        Escape(p.plot.title), Base64(p.png), Escape(p.plot.caption));
  html += "<p><small>report.json beside this page holds every number; plots.gp draws the plots again.</small></p>\n"
          "</body>\n</html>\n";
  return html;
}

}  // namespace balance
