/*
 * Tests the conditions field by field and words the first fault found, so a message names one
 * value even when several are wrong.
 */
#include "engine/net/NetworkConditions.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace engine {

std::string NetworkConditions::Fault() const {
  const auto bad = [](double v) { return !std::isfinite(v) || v < 0; };
  if (bad(delaySeconds)) return fmt::format("a delay of {} s", delaySeconds);
  if (bad(jitterSeconds)) return fmt::format("a jitter of {} s", jitterSeconds);
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(lossRate >= 0 && lossRate <= 1)) return fmt::format("a loss rate of {} (0 to 1)", lossRate);
  if (cutAtSeconds && !std::isfinite(*cutAtSeconds)) return fmt::format("a cut at {} s", *cutAtSeconds);
  return {};
}

}  // namespace engine
