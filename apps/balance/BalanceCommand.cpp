/*
 * Turns command-line options into a finished report folder. Run parses and checks the options,
 * proves the folder writable, plays the matches, then hands the score sheets to a BalanceReport,
 * from which the JSON, the plots, the page and the closing summary are all made. Helpers that can
 * fail return an optional error text, empty on success, and Run turns it into a message and exit
 * code 1. Plots are the exception: without them the report is still written, with a note saying
 * why.
 */
#include "apps/balance/BalanceCommand.h"

#include <CLI/CLI.hpp>
#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "apps/balance/BalancePlan.h"
#include "apps/balance/BalanceReport.h"
#include "apps/balance/Gnuplot.h"
#include "apps/balance/MatchPool.h"
#include "apps/balance/PlotScript.h"
#include "apps/balance/ProgressBar.h"
#include "apps/balance/ReportPage.h"
#include "engine/core/Log.h"

namespace balance {

namespace fs = std::filesystem;

namespace {

struct Options {
  BalancePlan plan;
  fs::path out;
  // hardware_concurrency may return 0 when the count is unknown; the max keeps the default at one
  // thread or more.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string gnuplot = "gnuplot";
};

// Sorts in place and returns false when a value occurs twice. adjacent_find compares neighbours
// only, so it depends on the sort: 0.9,0.5,0.90 becomes 0.5,0.9,0.9 and is refused.
template <class T>
bool SortedAndOnce(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) == values.end();
}

// Returns the error text, or nullopt on success. An existing file is replaced.
std::optional<std::string> WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << text;
  // Closing flushes the buffer, so a write that fails only at that point, as on a full disk, still
  // shows in the stream state tested next.
  stream.close();
  if (!stream) return fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
  return std::nullopt;
}

// A file that cannot be opened reads as an empty string, which DrawPlots takes to mean that the
// picture was not drawn.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Checked before minutes of matches rather than after them.
std::optional<std::string> PrepareFolder(const fs::path& folder) {
  std::error_code ec;
  // A folder that already exists is not an error here, so a report can be written again into the
  // same place.
  fs::create_directories(folder, ec);
  if (ec) return fmt::format("cannot make the report folder {}: {}", folder.string(), ec.message());
  // Creating a real file tests what the report needs, which the mere existence of the folder does
  // not show. A failure to remove it afterwards is ignored.
  const fs::path probe = folder / ".archery-balance-probe";
  if (auto error = WriteFile(probe, "")) return fmt::format("the report folder {} is not writable ({})", folder.string(), *error);
  fs::remove(probe, ec);
  return std::nullopt;
}

// The drawn pictures, or why there are none.
std::vector<DrawnPlot> DrawPlots(const PlotScript& script, const Options& options, std::string& note) {
  // A picture left by an earlier report in the same folder must not pass for one of this report.
  std::error_code ignored;
  for (const Plot& plot : script.plots()) fs::remove(options.out / plot.file, ignored);
  // The script stays in the folder whatever gnuplot does next, so the plots can be drawn from it
  // later.
  if (auto error = WriteFile(options.out / "plots.gp", script.text())) {
    note = *error;
    return {};
  }
  // gnuplot runs inside the report folder, so both the script name and the picture names in the
  // script are relative to it.
  Gnuplot::Result drawn = Gnuplot(options.gnuplot).Run(options.out, "plots.gp");
  if (drawn.outcome != Gnuplot::Outcome::Drawn) {
    note = drawn.message;
    return {};
  }
  std::vector<DrawnPlot> pictures;
  for (const Plot& plot : script.plots()) {
    std::string png = ReadFile(options.out / plot.file);
    // All or nothing: one missing or empty picture discards those already read, so the caller sees
    // either every plot or an empty list with a note.
    if (png.empty()) {
      note = fmt::format("gnuplot drew no {}", plot.file);
      return {};
    }
    pictures.push_back({plot, std::move(png)});
  }
  return pictures;
}

// Builds the table for the terminal, one row a stage. The heading is 15 characters wide, as are
// the two spaces and 13-wide stage name of each row, and every skill and rate takes a space and
// five more, so the columns line up.
std::string Summary(const BalanceReport& report) {
  const BalancePlan& plan = report.plan();
  std::string text = "won % by skill:";
  for (float skill : plan.skills) text += fmt::format(" {:>5}", skill);
  text += "   even odds at skill\n";
  for (size_t s = 0; s < plan.stages.size(); ++s) {
    text += fmt::format("  {:<13}", StageName(plan.stages[s]));
    // Rates are rounded to whole percents: 87 wins in 200 matches are 43.5%, while report.json
    // keeps the unrounded rate.
    for (size_t k = 0; k < plan.skills.size(); ++k) text += fmt::format(" {:>5.0f}", 100 * report.cell(s, k).Rate(report.cell(s, k).wins));
    std::optional<float> even = report.EvenOddsSkill(s);
    text += even ? fmt::format("   {:.2f}\n", *even) : "   none\n";
  }
  return text;
}

// The options, or the exit code when they are --help or cannot be used.
std::optional<int> Parse(int argc, const char* const* argv, Options& options, std::ostream& out, std::ostream& err) {
  CLI::App cli{"archery-balance: plays automatic single-play matches on every stage and at several skills of the "
               "automatic archer, and writes a report of how they ended (report.json, report.html with plots)."};
  cli.add_option("--matches", options.plan.matchesPerCell, "Matches for every stage and skill")
      ->check(CLI::Range(1, 1000000))
      ->capture_default_str();
  cli.add_option("--out", options.out, "The report folder; made when it is not there")->required();
  cli.add_option("--seed", options.plan.seed, "Seed of the whole report: the same seed gives the same report")
      ->capture_default_str();
  cli.add_option("--skills", options.plan.skills, "Skills of the automatic archer, 0 (wild) to 1 (steady), comma-separated")
      ->delimiter(',')
      ->check(CLI::Range(0.0f, 1.0f))
      ->capture_default_str();
  cli.add_option("--stages", options.plan.stages, "Stages to play, 0 to 4 as for archery --stage, comma-separated")
      ->delimiter(',')
      ->check(CLI::Range(0, 4))
      ->capture_default_str();
  cli.add_option("--threads", options.threads, "Matches played at once (default: one a core)")->check(CLI::Range(1, 1024));
  cli.add_option("--frame-time", options.plan.frameTime, "Seconds a frame of every match; the wind drifts once a frame")
      ->check(CLI::Range(0.005f, 0.1f))
      ->capture_default_str();
  cli.add_option("--gnuplot", options.gnuplot, "The gnuplot program that draws the plots")->capture_default_str();
  // CLI11 reports --help by throwing too, so the handler below deals with help and with real
  // errors alike.
  try {
    cli.parse(argc, argv);
    // The skills must be ascending because EvenOddsSkill interpolates between neighbours, and
    // distinct because two equal skills would make two identical cells. These errors are thrown
    // inside the try so that they print and exit like CLI11's own.
    if (!SortedAndOnce(options.plan.skills)) throw CLI::ValidationError("--skills", "names a skill twice");
    if (!SortedAndOnce(options.plan.stages)) throw CLI::ValidationError("--stages", "names a stage twice");
  } catch (const CLI::ParseError& e) {
    // cli.exit prints the help or the error and returns CLI11's code; anything but 0 is folded
    // into 2, the code for unusable options.
    return cli.exit(e, out, err) == 0 ? 0 : 2;
  }
  return std::nullopt;
}

// Returns the sheets in the plan's match order, which BalanceReport relies on to find each sheet's
// cell.
std::vector<game::ScoreSheet> PlayMatches(const Options& options, std::ostream& out, bool terminal) {
  const BalancePlan& plan = options.plan;
  out << fmt::format("Playing {} matches ({} a stage and skill) on {} threads\n", plan.matchCount(), plan.matchesPerCell,
                     options.threads)
      << std::flush;
  ProgressBar progress(out, terminal);
  const fs::path saves = options.out / ".match-saves";
  auto sheets = MatchPool(options.threads, saves).Play(plan, [&](size_t done, size_t total) { progress.Update(done, total); });
  std::error_code ignored;
  // Play has joined its threads by now, so no match is still writing below this folder. A failed
  // removal does not spoil the report.
  fs::remove_all(saves, ignored);
  return sheets;
}

// report.json first: the numbers are what the matches were played for; the plots and the page
// follow from them.
std::optional<std::string> WriteReport(const Options& options, const BalanceReport& report, std::ostream& err) {
  if (auto error = WriteFile(options.out / "report.json", report.ToJson().dump(2) + "\n")) return error;
  std::string note;
  std::vector<DrawnPlot> pictures = DrawPlots(PlotScript(report), options, note);
  // Missing plots are only a warning; the page is still written and is given the same note.
  if (pictures.empty()) err << "archery-balance: no plots: " << note << "\n";
  return WriteFile(options.out / "report.html", ReportPage::Html(report, pictures, note));
}

}  // namespace

int BalanceCommand::Run(int argc, const char* const* argv) {
  Options options;
  // A code here means there is nothing to play: 0 after --help, 2 after an error.
  if (std::optional<int> code = Parse(argc, argv, options, out_, err_)) return *code;
  if (auto error = PrepareFolder(options.out)) {
    err_ << "archery-balance: " << *error << "\n";
    return 1;
  }
  // A match's own lines (scene loads, settings read) would bury the progress.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  std::vector<game::ScoreSheet> sheets = PlayMatches(options, out_, terminal_);
  BalanceReport report(options.plan, sheets);
  if (auto error = WriteReport(options, report, err_)) {
    err_ << "archery-balance: " << *error << "\n";
    return 1;
  }
  int unfinished = 0;
  // The comparison adds 1 or 0. Unfinished matches are reported on the error stream but leave the
  // exit code at 0.
  for (const auto& sheet : sheets) unfinished += sheet.result == "unfinished";
  if (unfinished) err_ << fmt::format("archery-balance: {} matches did not finish\n", unfinished);
  out_ << Summary(report) << "Report: " << (options.out / "report.html").string() << " and report.json\n";
  return 0;
}

}  // namespace balance
