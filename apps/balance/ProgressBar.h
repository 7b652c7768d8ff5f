#pragma once
// How far a long run has come: on a terminal a bar redrawn in place, elsewhere (a log, a pipe) a
// plain line at every tenth of the way.
#include <chrono>
#include <cstddef>
#include <ostream>

namespace balance {

class ProgressBar {
 public:
  ProgressBar(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

  void Update(size_t done, size_t total);

 private:
  void Draw(size_t done, size_t total);

  std::ostream& out_;
  bool terminal_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point drawn_{};
  size_t lastTenth_ = 0;
};

}  // namespace balance
