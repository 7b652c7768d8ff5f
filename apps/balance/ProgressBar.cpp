/*
 * Turns match counts into progress output. Update decides whether a call prints at all, by tenths
 * of the way off a terminal and by elapsed time on one; Draw then rebuilds the whole bar line from
 * the counts and the time since construction.
 */
#include "apps/balance/ProgressBar.h"

#include <spdlog/fmt/fmt.h>

#include <string>

namespace balance {

namespace {

constexpr int kWidth = 40;

std::string Duration(double seconds) {
  // Rounding comes before the split into minutes, so 59.6 s becomes 60 and prints as 1m00s, not as
  // 60s.
  long s = static_cast<long>(seconds + 0.5);
  return s >= 60 ? fmt::format("{}m{:02}s", s / 60, s % 60) : fmt::format("{}s", s);
}

}  // namespace

void ProgressBar::Update(size_t done, size_t total) {
  if (total == 0) return;
  if (!terminal_) {
    // Rounds down: 37 of 120 gives tenth 3 and prints 30%. Tenth 0 equals the initial lastTenth_,
    // so nothing prints before the first tenth is reached.
    size_t tenth = done * 10 / total;
    if (tenth == lastTenth_) return;
    lastTenth_ = tenth;
    out_ << fmt::format("{} of {} matches played ({}%)\n", done, total, tenth * 10) << std::flush;
    return;
  }
  // Redrawn at most ten times a second, and always at the end.
  auto now = std::chrono::steady_clock::now();
  if (done < total && now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  Draw(done, total);
}

void ProgressBar::Draw(size_t done, size_t total) {
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  int filled = static_cast<int>(kWidth * done / total);
  std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(kWidth - filled), '.');
  // Assumes the average pace so far: 30 of 120 matches in 10 s leaves 10 * 90 / 30 = 30 s. With
  // none done there is no pace to divide by.
  std::string eta = done > 0 && done < total ? ", " + Duration(elapsed * static_cast<double>(total - done) / static_cast<double>(done)) + " to go" : "";
  // The carriage return goes back over the old line, and the closing escape sequence erases what a
  // longer one left behind.
  out_ << fmt::format("\r[{}] {}/{} matches {:3}%  {}{}\x1b[K", bar, done, total, 100 * done / total, Duration(elapsed), eta);
  if (done == total) out_ << "\n";
  out_ << std::flush;
}

}  // namespace balance
