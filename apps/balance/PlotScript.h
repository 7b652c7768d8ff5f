#pragma once
// The gnuplot script that draws a report's plots: its numbers travel inside the script as data
// blocks, so the script alone redraws the pictures (`gnuplot plots.gp` in the report folder).
#include <string>
#include <vector>

#include "apps/balance/BalanceReport.h"

namespace balance {

struct Plot {
  std::string file;  // a PNG beside the script
  std::string title;
  std::string caption;
};

class PlotScript {
 public:
  explicit PlotScript(const BalanceReport& report);

  const std::vector<Plot>& plots() const { return plots_; }
  const std::string& text() const { return text_; }

 private:
  void Rates();
  void Arrows();
  void FinalSetPoints();
  void SetsShot();
  void Begin(const Plot& plot, int width, int height, int panels);
  void SkillAxis();
  std::string SkillColour(size_t skillIndex) const;

  const BalanceReport& report_;
  const BalancePlan& plan_;
  std::vector<Plot> plots_;
  std::string text_;
};

// How the report names a stage: as the game shows it, one more than its --stage number.
std::string StageName(int stage);

}  // namespace balance
