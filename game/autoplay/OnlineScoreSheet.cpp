/*
 * Writes one headset's score sheet as text for reading and as JSON, and checks it against the
 * other headset's sheet of the same match. Set totals are summed from the arrows whenever they are
 * asked for, so they cannot drift from them. Both outputs hold back a set's points until it has
 * three arrows from each player. The comparison gives the first difference it finds in words, and
 * an empty string stands for agreement.
 */
#include "game/autoplay/OnlineScoreSheet.h"

#include <algorithm>
#include <numeric>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace game {

namespace {

int Sum(const std::vector<int>& rings) { return std::accumulate(rings.begin(), rings.end(), 0); }

// One player can be an arrow ahead: with rings 9 and 8, index 2 gives a dash.
std::string Ring(const std::vector<int>& rings, size_t i) { return i < rings.size() ? std::to_string(rings[i]) : "-"; }

std::string Distance(const std::optional<float>& d) { return d ? fmt::format("{:.3f}", *d) : "-"; }

// Null keeps a missing distance apart from a distance of 0. The float is widened without rounding,
// so 0.1f is written as 0.10000000149011612, where the text shows 0.100.
nlohmann::json DistanceJson(const std::optional<float>& d) {
  return d ? nlohmann::json(static_cast<double>(*d)) : nlohmann::json(nullptr);
}

// A result other than win or lose, such as a draw, is its own mirror image.
std::string Mirrored(const std::string& result) {
  if (result == "win") return "lose";
  if (result == "lose") return "win";
  return result;
}

// Set points are known once a set's six arrows are in.
bool Finished(const OnlineScoreSheet::Set& set) { return set.player1.size() == 3 && set.player2.size() == 3; }

// Arrows are compared in shooting order, so 9, 8, 10 and 10, 9, 8 differ although both add up to
// 27.
bool SameSet(const OnlineScoreSheet::Set& a, const OnlineScoreSheet::Set& b) {
  return a.opener == b.opener && a.player1 == b.player1 && a.player2 == b.player2 && a.player1Set == b.player1Set &&
         a.player2Set == b.player2Set;
}

}  // namespace

int OnlineScoreSheet::Set::player1Score() const { return Sum(player1); }
int OnlineScoreSheet::Set::player2Score() const { return Sum(player2); }

std::string OnlineScoreSheet::ToText() const {
  // A value of me other than 2 counts as player 1.
  const std::string& mine = me == 2 ? player2 : player1;
  std::string out = fmt::format("Online match (seed {}): {} (player 1) against {} (player 2), on {}'s headset\n\n", seed,
                                player1, player2, mine);
  // The columns are at least three wide, so a two-letter name gets three and a five-letter one
  // five, with the rings right-aligned beneath.
  const size_t w1 = std::max<size_t>(player1.size(), 3), w2 = std::max<size_t>(player2.size(), 3);
  out += fmt::format("  set  arrow  {:>{}}  {:>{}}\n", player1, w1, player2, w2);
  for (size_t s = 0; s < sets.size(); ++s) {
    const Set& set = sets[s];
    // Rows follow the longer list: two arrows against one give two rows, the second with a dash.
    const size_t arrows = std::max(set.player1.size(), set.player2.size());
    for (size_t i = 0; i < arrows; ++i)
      out += fmt::format("  {:>3}  {:>5}  {:>{}}  {:>{}}\n", s + 1, i + 1, Ring(set.player1, i), w1,
                         Ring(set.player2, i), w2);
    const std::string points =
        Finished(set) ? fmt::format("set points {} - {}", set.player1Set, set.player2Set) : "not finished";
    out += fmt::format("  set {}: {} - {}   {}   opened by {}\n", s + 1, set.player1Score(), set.player2Score(), points,
                       set.opener == 2 ? player2 : player1);
  }
  if (shootOff)
    out += fmt::format("  shoot-off: {} {} - {} {} from the centre\n", player1, Distance(shootOff->player1), player2,
                       Distance(shootOff->player2));
  out += fmt::format("\nResult: {}\nFrames: {} ({:.2f} s of play)\n", result, frames, simulatedSeconds);
  return out;
}

std::string OnlineScoreSheet::ToJson() const {
  nlohmann::json j;
  j["seed"] = seed;
  j["player1"] = player1;
  j["player2"] = player2;
  j["me"] = me;
  j["sets"] = nlohmann::json::array();
  for (const Set& s : sets)
    j["sets"].push_back({{"opener", s.opener},
                         {"player1", s.player1},
                         {"player2", s.player2},
                         {"player1Score", s.player1Score()},
                         {"player2Score", s.player2Score()},
                         {"player1Set", Finished(s) ? nlohmann::json(s.player1Set) : nlohmann::json(nullptr)},
                         {"player2Set", Finished(s) ? nlohmann::json(s.player2Set) : nlohmann::json(nullptr)}});
  // Null means that there was no shoot-off; an object holding a null means that there was one, but
  // that player's distance is not in.
  j["shootOff"] = shootOff ? nlohmann::json{{"player1", DistanceJson(shootOff->player1)},
                                            {"player2", DistanceJson(shootOff->player2)}}
                           : nlohmann::json(nullptr);
  j["result"] = result;
  j["frames"] = frames;
  j["simulatedSeconds"] = simulatedSeconds;
  // The names must be valid UTF-8, because dump throws on strings that are not.
  return j.dump(2);
}

// Seed, frames and play time are left out of the comparison; the two headsets may reach the end at
// different frames.
std::string OnlineScoreSheet::DisagreementWith(const OnlineScoreSheet& other) const {
  if (!finished() || !other.finished()) return "the match did not finish on both headsets";
  if (player1 != other.player1 || player2 != other.player2)
    return fmt::format("the players differ: {} and {} against {} and {}", player1, player2, other.player1,
                       other.player2);
  // The results are told from each headset's own side, so the mirror check at the end only makes
  // sense when the two are different players.
  if (me == other.me) return fmt::format("both headsets say they are player {}", me);
  if (sets.size() != other.sets.size())
    return fmt::format("{} sets against {}", sets.size(), other.sets.size());
  for (size_t s = 0; s < sets.size(); ++s)
    if (!SameSet(sets[s], other.sets[s])) return fmt::format("set {} differs", s + 1);
  // Two sheets without a shoot-off agree. Otherwise both need one, with distances that are exactly
  // equal, no tolerance given, and a missing distance matches only a missing one.
  const bool sameShootOff = shootOff.has_value() == other.shootOff.has_value() &&
                            (!shootOff || (shootOff->player1 == other.shootOff->player1 &&
                                           shootOff->player2 == other.shootOff->player2));
  if (!sameShootOff) return "the shoot-off differs";
  // A win here needs a lose there, and a draw needs a draw.
  if (other.result != Mirrored(result))
    return fmt::format("the results do not mirror each other: {} against {}", result, other.result);
  return {};
}

}  // namespace game
