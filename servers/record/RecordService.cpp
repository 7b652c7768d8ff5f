/*
 * Answers the game's form posts. A table ties each path to a handler and its access; Serve()
 * checks the write key, runs the handler and turns exceptions into replies. Handlers read and
 * check their fields before they touch the store, so a form refused on the way changes nothing.
 */
#include "servers/record/RecordService.h"

#include <spdlog/spdlog.h>

#include <array>
#include <string>

#include "servers/record/RequestError.h"
#include "servers/record/Text.h"

namespace record {

namespace {

Reply UpdateScore(const Form& form, RecordStore& store) {
  const std::string_view game = form.Label("Game", kMaxGameBytes);
  const std::string_view name = form.Label("Name", kMaxNameBytes);
  const std::optional<std::int32_t> score = ParseScore(form.Text("Score", 16));
  // RefuseField() does not return, so *score below is read only when there is a value.
  if (!score) RefuseField("Score", "is not a whole number within 32 bits");
  // "0" is what the game sends for a player without a name: such a player only sees the board.
  const bool named = name != "0";
  // The score is stored before the board is read, so the reply already counts it. Without a name
  // nothing is written, and the empty name makes ReadBoard() leave out the player's own row.
  if (named) store.SubmitScore(game, name, *score);
  return Reply{200, FormatBoard(store.ReadBoard(game, named ? name : std::string_view{}, kBoardSize))};
}

Reply RecordUpdate(const Form& form, RecordStore& store) {
  const std::string_view game = form.Label("Game", kMaxGameBytes);
  const std::string_view name = form.Label("Name", kMaxNameBytes);
  const std::string_view info = form.Text("Info", 16);
  // The starting value equals Outcome::Win, but it cannot be counted by mistake: other words end
  // in RefuseField(), which throws.
  Outcome outcome{};
  if (info == "win") {
    outcome = Outcome::Win;
  } else if (info == "lose") {
    outcome = Outcome::Lose;
  } else {
    RefuseField("Info", "must be win or lose");
  }
  return Reply{200, FormatRecord(store.AddOutcome(game, name, outcome))};
}

Reply RecordRead(const Form& form, RecordStore& store) {
  const std::string_view game = form.Label("Game", kMaxGameBytes);
  const std::string_view name = form.Label("Name", kMaxNameBytes);
  // ReadRecord() rather than FindRecord(): a player without a record gets zeros as the answer, and
  // no row is created.
  return Reply{200, FormatRecord(store.ReadRecord(game, name))};
}

Reply CheckVersion(const Form& form, RecordStore& store) {
  const std::string_view game = form.Label("Game", kMaxGameBytes);
  const std::string_view version = form.Label("Version", kMaxVersionBytes);
  // A game with no current version set reads as outdated: the server cannot vouch for a build
  // it was never told about, and a missing set-version then shows at the first check.
  const std::optional<std::string> current = store.CurrentVersion(game);
  // The versions are compared as exact text: with "1.2" current, "1.2" gives "1" while "1.20"
  // gives "0".
  return Reply{200, current && *current == version ? "1" : "0"};
}

constexpr std::array kRouteTable{
    Route{"/LeaderBoard/UpdateScore.php", Access::NeedsWriteKey, &UpdateScore},
    Route{"/LeaderBoard/RecordUpdate.php", Access::NeedsWriteKey, &RecordUpdate},
    Route{"/LeaderBoard/RecordRead.php", Access::Open, &RecordRead},
    Route{"/Version/CheckVersion.php", Access::Open, &CheckVersion},
};

}  // namespace

// The span points at a table with static storage, so references to its routes may be kept, as the
// router's handlers do.
std::span<const Route> Routes() { return kRouteTable; }

RecordService::RecordService(RecordStore& store, std::optional<std::string> writeKey)
    : store_(store), writeKey_(std::move(writeKey)) {}

Reply RecordService::Serve(const Route& route, const Form& form, std::optional<std::string_view> presentedKey) const {
  try {
    // Checked before the handler runs, so a refused write does not reach the store. A request
    // without a key is compared as empty text.
    if (route.access == Access::NeedsWriteKey && writeKey_ &&
        !ConstantTimeEqual(presentedKey.value_or(std::string_view{}), *writeKey_)) {
      return Reply{401, "missing or wrong X-Archery-Key"};
    }
    return route.handle(form, store_);
  } catch (const RequestError& refused) {
    // This catch has to come first: RequestError is a std::exception too, and the one below would
    // turn its 4xx into a 500.
    return Reply{refused.status(), refused.what()};
  } catch (const std::exception& error) {
    // The cause goes to the log alone; the client gets a fixed text, so database messages stay on
    // the server.
    spdlog::error("{} failed: {}", route.path, error.what());
    return Reply{500, "server error"};
  }
}

Reply RecordService::Serve(std::string_view path, const Form& form, std::optional<std::string_view> presentedKey) const {
  for (const Route& route : Routes()) {
    if (route.path == path) return Serve(route, form, presentedKey);
  }
  return Reply{404, "not found"};
}

}  // namespace record
