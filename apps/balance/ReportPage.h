#pragma once
// The report as one HTML page that needs nothing beside it: its tables, and its plots carried
// inside as PNG data.
#include <string>
#include <vector>

#include "apps/balance/BalanceReport.h"
#include "apps/balance/PlotScript.h"

namespace balance {

struct DrawnPlot {
  Plot plot;
  std::string png;  // the picture file's bytes
};

class ReportPage {
 public:
  // Without pictures, `note` says on the page why there are none.
  static std::string Html(const BalanceReport& report, const std::vector<DrawnPlot>& pictures, const std::string& note);
};

}  // namespace balance
