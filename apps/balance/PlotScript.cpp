/*
 * Writes one gnuplot script that draws the report's four pictures, with the data inside the
 * script. Each plotting method appends its numbers as a named data block, calls Begin to record
 * the picture and open its page, adds the panels and closes the multiplot. Within a block, two
 * blank lines end a data set, and the panels pick data sets by index, so the loops that write the
 * data and those that plot it must run in the same order.
 */
#include "apps/balance/PlotScript.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace balance {

namespace {

// Indexed by stage number, not by position in the plan, so a stage keeps its colour when only some
// are chosen. Stage numbers must therefore stay within 0 to 4.
constexpr std::array<const char*, 5> kStageColours{"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#333333"};

// Takes a rate from 0 to 1: 0.4375 becomes 43.750.
std::string Percent(double rate) { return fmt::format("{:.3f}", 100.0 * rate); }

// A total of 0, as when no match in a cell finished, gives 0.000 instead of a division by zero.
std::string Share(long long count, long long total) {
  return Percent(total ? static_cast<double>(count) / static_cast<double>(total) : 0.0);
}

}  // namespace

// Stages count from 0 in the plan and from 1 in what people read: stage 0 is shown as "stage 1".
std::string StageName(int stage) { return fmt::format("stage {}", stage + 1); }

// The four calls fix the order of the pictures, both in the script and in the recorded list.
PlotScript::PlotScript(const BalanceReport& report) : report_(report), plan_(report.plan()) {
  text_ = "# Drawn by archery-balance; run `gnuplot plots.gp` in this folder to draw the plots again.\n";
  Rates();
  Arrows();
  FinalSetPoints();
  SetsShot();
}

// reset clears the settings left by the picture before but keeps the data blocks, so a method may
// write its block first. Whatever is set after this call holds for all panels of the picture, and
// the caller must end with "unset multiplot".
void PlotScript::Begin(const Plot& plot, int width, int height, int panels) {
  plots_.push_back(plot);
  text_ += fmt::format(
      "\nreset\nset terminal pngcairo size {},{} font 'sans,10' noenhanced\nset output '{}'\n"
      "set grid ytics lc rgb '#dddddd'\nset border 3\nset tics nomirror\nset key noautotitle\n"
      "set multiplot layout 1,{} title '{}' font 'sans,12'\n",
      width, height, plot.file, panels, plot.title);
}

// Skills stand at their own values, so an uneven grid shows as uneven.
void PlotScript::SkillAxis() {
  // The margin of 0.05 keeps the outermost points off the frame: skills from 0.3 to 1 give an axis
  // from about 0.25 to 1.05.
  const auto [low, high] = std::minmax_element(plan_.skills.begin(), plan_.skills.end());
  text_ += fmt::format("set xrange [{}:{}]\nset xtics (", *low - 0.05f, *high + 0.05f);
  for (size_t k = 0; k < plan_.skills.size(); ++k) text_ += fmt::format("{}'{}' {}", k ? ", " : "", plan_.skills[k], plan_.skills[k]);
  text_ += ") rotate by 90 right\nset xlabel 'skill of the automatic archer'\n";
}

// From a pale green for the least steady archer to a deep violet for the steadiest.
std::string PlotScript::SkillColour(size_t skillIndex) const {
  constexpr std::array<std::array<double, 3>, 4> stops{{{144, 215, 67}, {53, 183, 121}, {49, 104, 142}, {68, 1, 84}}};
  // Spreads the skills evenly over the colour scale by position, not by value. A single skill
  // takes the last colour, which also avoids dividing by zero.
  double t = plan_.skills.size() > 1 ? static_cast<double>(skillIndex) / static_cast<double>(plan_.skills.size() - 1) : 1.0;
  double at = t * (stops.size() - 1);
  // Keeps i + 1 inside the table: the last skill has at = 3, which becomes i = 2 with f = 1,
  // exactly the final stop. The fifth of nine skills has at = 1.5, halfway between the second and
  // third stops, which gives #339084.
  size_t i = std::min(static_cast<size_t>(at), stops.size() - 2);
  double f = at - static_cast<double>(i);
  auto channel = [&](size_t c) { return static_cast<int>(std::lround(stops[i][c] + f * (stops[i + 1][c] - stops[i][c]))); };
  return fmt::format("#{:02x}{:02x}{:02x}", channel(0), channel(1), channel(2));
}

void PlotScript::Rates() {
  // One data set a stage, one row a skill: the skill, then the percentages won, drawn and lost.
  // These are the columns 1 to 4 that the panels below name.
  text_ += "\n$rates << EOD\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    for (size_t k = 0; k < plan_.skills.size(); ++k) {
      const CellTally& c = report_.cell(s, k);
      text_ += fmt::format("{} {} {} {}\n", plan_.skills[k], Percent(c.Rate(c.wins)), Percent(c.Rate(c.draws)),
                           Percent(c.Rate(c.losses)));
    }
    text_ += "\n\n";
  }
  text_ += "EOD\n";
  Begin({"rates.png", "Win, draw and loss rates by stage and skill",
         "The share of matches the automatic archer won, drew and lost, against its skill, one line a stage."},
        1500, 460, 3);
  SkillAxis();
  text_ += "set yrange [0:100]\nset ylabel '% of matches'\n";
  // Draws are rare, so the top of their panel is free for the key.
  const std::array<std::pair<int, const char*>, 3> outcomes{{{2, "won"}, {3, "drawn"}, {4, "lost"}}};
  // One panel an outcome, with the stages as lines; the number is the outcome's column in $rates.
  for (auto [column, name] : outcomes) {
    text_ += fmt::format("set title '{}'\n{}\nplot ", name, column == 3 ? "set key top center" : "unset key");
    // The index is the stage's position in the plan, as the data was written, while the colour
    // goes by the stage's own number.
    for (size_t s = 0; s < plan_.stages.size(); ++s)
      text_ += fmt::format("{}$rates index {} using 1:{} with linespoints lw 2 pt 7 ps 0.8 lc rgb '{}' title '{}'",
                           s ? ", " : "", s, column, kStageColours[static_cast<size_t>(plan_.stages[s])],
                           StageName(plan_.stages[s]));
    text_ += "\n";
  }
  text_ += "unset multiplot\n";
}

void PlotScript::Arrows() {
  // $computer holds one data set a stage, pooled over all skills; $player holds one for each stage
  // and skill. Every set has 11 rows, one a score.
  text_ += "\n$computer << EOD\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    ArrowHistogram h = report_.ComputerArrows(s);
    // Each share is of the arrows in its own histogram, so panels compare even where the numbers
    // of arrows differ.
    for (size_t score = 0; score < h.counts.size(); ++score) text_ += fmt::format("{} {}\n", score, Share(h.counts[score], h.arrows()));
    text_ += "\n\n";
  }
  text_ += "EOD\n$player << EOD\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    for (size_t k = 0; k < plan_.skills.size(); ++k) {
      const ArrowHistogram& h = report_.cell(s, k).player;
      for (size_t score = 0; score < h.counts.size(); ++score) text_ += fmt::format("{} {}\n", score, Share(h.counts[score], h.arrows()));
      text_ += "\n\n";
    }
  }
  text_ += "EOD\n";
  Begin({"arrows.png", "Arrow scores by stage",
         "How the arrows scored: the computer's as grey bars, the automatic archer's as one line a skill."},
        1600, 430, static_cast<int>(plan_.stages.size()));
  // Boxes 0.8 wide reach from -0.4 to 10.4, so this range shows the outer two whole.
  text_ += "set xrange [-0.6:10.6]\nset xtics 0,1,10\nset xlabel 'arrow score'\nset ylabel '% of arrows'\n"
           "set yrange [0:*]\nset style fill solid 0.35 noborder\nset boxwidth 0.8\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    text_ += fmt::format("set title '{}'\n{}\nplot $computer index {} using 1:2 with boxes lc rgb '#888888' title 'computer'",
                         StageName(plan_.stages[s]), s == 0 ? "set key top left font 'sans,8'" : "unset key", s);
    // The player's data sets run stage by stage and skill by skill: with 9 skills, the third stage
    // and fourth skill are index 2 * 9 + 3 = 21.
    for (size_t k = 0; k < plan_.skills.size(); ++k)
      text_ += fmt::format(", $player index {} using 1:2 with linespoints lw 1.5 pt 7 ps 0.5 lc rgb '{}' title 'skill {}'",
                           s * plan_.skills.size() + k, SkillColour(k), plan_.skills[k]);
    text_ += "\n";
  }
  text_ += "unset multiplot\n";
}

void PlotScript::FinalSetPoints() {
  // One list for the whole report, so a position on the x axis means the same set points in every
  // panel.
  const std::vector<std::pair<int, int>> lines = report_.FinalSetPointLines();
  text_ += "\n$setpoints << EOD\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    for (size_t k = 0; k < plan_.skills.size(); ++k) {
      const CellTally& c = report_.cell(s, k);
      for (size_t l = 0; l < lines.size(); ++l) {
        // A line that this cell never saw is written as 0, so each curve has a point at every
        // position and drops to zero there.
        auto found = c.finalSetPoints.find(lines[l]);
        text_ += fmt::format("{} {}\n", l, Percent(c.Rate(found == c.finalSetPoints.end() ? 0 : found->second)));
      }
      text_ += "\n\n";
    }
  }
  text_ += "EOD\n";
  Begin({"set-points.png", "Set points at the end by stage",
         "The final set points, the automatic archer's first and its best lines on the left, one line a skill."},
        1600, 430, static_cast<int>(plan_.stages.size()));
  // The lines stand at 0, 1, 2 and so on, with half a step free at each end: 12 lines give -0.5 to
  // 11.5. The tick labels put the set points in place of these positions.
  text_ += fmt::format("set xrange [-0.5:{}]\nset xtics (", static_cast<double>(lines.size()) - 0.5);
  for (size_t l = 0; l < lines.size(); ++l) text_ += fmt::format("{}'{}-{}' {}", l ? ", " : "", lines[l].first, lines[l].second, l);
  text_ += ") rotate by 90 right\nset xlabel 'set points: automatic archer - computer'\nset ylabel '% of matches'\nset yrange [0:*]\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    text_ += fmt::format("set title '{}'\n{}\nplot ", StageName(plan_.stages[s]),
                         s == 0 ? "set key top center font 'sans,8'" : "unset key");
    for (size_t k = 0; k < plan_.skills.size(); ++k)
      text_ += fmt::format("{}$setpoints index {} using 1:2 with linespoints lw 1.5 pt 7 ps 0.5 lc rgb '{}' title 'skill {}'",
                           k ? ", " : "", s * plan_.skills.size() + k, SkillColour(k), plan_.skills[k]);
    text_ += "\n";
  }
  text_ += "unset multiplot\n";
}

void PlotScript::SetsShot() {
  // Each row holds the skill and running sums: matches ending 50%, 30% and 20% after three, four
  // and five sets give 50, 80 and 100. Unfinished matches are in the divisor only, so the last
  // column can stay below 100.
  text_ += "\n$sets << EOD\n";
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    for (size_t k = 0; k < plan_.skills.size(); ++k) {
      const CellTally& c = report_.cell(s, k);
      auto ended = [&](int sets) { return c.endedAfterSets.contains(sets) ? c.endedAfterSets.at(sets) : 0; };
      // Stacked from the bottom: the bars are drawn tallest first, each covering the one before.
      text_ += fmt::format("{} {} {} {}\n", plan_.skills[k], Percent(c.Rate(ended(3))), Percent(c.Rate(ended(3) + ended(4))),
                           Percent(c.Rate(ended(3) + ended(4) + ended(5))));
    }
    text_ += "\n\n";
  }
  text_ += "EOD\n";
  Begin({"sets.png", "Sets shot by stage",
         "How many matches ended after three, four and five sets, against the skill of the automatic archer."},
        1600, 430, static_cast<int>(plan_.stages.size()));
  // Finds the smallest step between neighbouring skills, since one box width serves the whole
  // panel and must not overlap at the closest pair. The start value stands when there is only one
  // skill. A step of 0.05 gives boxes of 0.04; steps above 0.1 count as 0.1, so boxes are never
  // wider than 0.08.
  float gap = 1.0f;
  for (size_t k = 1; k < plan_.skills.size(); ++k) gap = std::min(gap, std::fabs(plan_.skills[k] - plan_.skills[k - 1]));
  SkillAxis();
  // The bars fill the panel to 100%, so the key sits above them.
  text_ += fmt::format("set yrange [0:118]\nset ytics 0,20,100\nset ylabel '% of matches'\n"
                       "set style fill solid 0.9 border lc rgb '#555555'\nset boxwidth {}\n",
                       0.8f * std::min(gap, 0.1f));
  // Column 4 is drawn first and column 2 last, so what stays visible of each box is the share of
  // its own number of sets.
  for (size_t s = 0; s < plan_.stages.size(); ++s) {
    text_ += fmt::format(
        "set title '{}'\n{}\nplot $sets index {} using 1:4 with boxes lc rgb '#2c7fb8' title '5 sets', "
        "$sets index {} using 1:3 with boxes lc rgb '#7fcdbb' title '4 sets', "
        "$sets index {} using 1:2 with boxes lc rgb '#edf8b1' title '3 sets'\n",
        StageName(plan_.stages[s]), s == 0 ? "set key top left horizontal maxrows 1 samplen 1.5 font 'sans,8'" : "unset key", s, s, s);
  }
  text_ += "unset multiplot\n";
}

}  // namespace balance
