#pragma once
// The archery-balance program: reads its options, plays the plan's matches and writes the report
// folder (report.json, report.html, plots.gp and the plots' PNG files).
#include <ostream>
#include <string>

namespace balance {

class BalanceCommand {
 public:
  // `terminal`: `out` is a terminal, so progress is drawn as a bar.
  BalanceCommand(std::ostream& out, std::ostream& err, bool terminal) : out_(out), err_(err), terminal_(terminal) {}

  // 0 when the report is written, 1 when it could not be, 2 for options it cannot use.
  int Run(int argc, const char* const* argv);

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
};

}  // namespace balance
