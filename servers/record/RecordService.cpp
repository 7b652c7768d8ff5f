#include "archery/record/service.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <string>

#include "archery/record/text.hpp"

namespace archery::record {

namespace {

// Field names here are ours, never the client's, so they are safe to put in a reply.
[[noreturn]] void refuse(std::string_view field, std::string_view why) {
  throw RequestError(400, std::string(field) + " " + std::string(why));
}

Reply update_score(const Form& form, RecordStore& store) {
  const std::string_view game = form.label("Game", max_game_bytes);
  const std::string_view name = form.label("Name", max_name_bytes);
  const std::optional<std::int32_t> score = parse_score(form.text("Score", 16));
  if (!score) refuse("Score", "is not a whole number within 32 bits");
  // "0" is what the game sends for a player without a name: such a player only sees the board.
  const bool named = name != "0";
  if (named) store.submit_score(game, name, *score);
  return Reply{200, format_board(store.read_board(game, named ? name : std::string_view{}, board_size))};
}

Reply record_update(const Form& form, RecordStore& store) {
  const std::string_view game = form.label("Game", max_game_bytes);
  const std::string_view name = form.label("Name", max_name_bytes);
  const std::string_view info = form.text("Info", 16);
  Outcome outcome{};
  if (info == "win") {
    outcome = Outcome::win;
  } else if (info == "lose") {
    outcome = Outcome::lose;
  } else {
    refuse("Info", "must be win or lose");
  }
  return Reply{200, format_record(store.add_outcome(game, name, outcome))};
}

Reply record_read(const Form& form, RecordStore& store) {
  const std::string_view game = form.label("Game", max_game_bytes);
  const std::string_view name = form.label("Name", max_name_bytes);
  return Reply{200, format_record(store.read_record(game, name))};
}

Reply check_version(const Form& form, RecordStore& store) {
  const std::string_view game = form.label("Game", max_game_bytes);
  const std::string_view version = form.label("Version", max_version_bytes);
  // A game with no current version set reads as outdated: the server cannot vouch for a build
  // it was never told about, and a missing set-version then shows at the first check.
  const std::optional<std::string> current = store.current_version(game);
  return Reply{200, current && *current == version ? "1" : "0"};
}

constexpr std::array route_table{
    Route{"/LeaderBoard/UpdateScore.php", Access::needs_write_key, &update_score},
    Route{"/LeaderBoard/RecordUpdate.php", Access::needs_write_key, &record_update},
    Route{"/LeaderBoard/RecordRead.php", Access::open, &record_read},
    Route{"/Version/CheckVersion.php", Access::open, &check_version},
};

}  // namespace

std::string_view Form::text(std::string_view field, std::size_t max_bytes) const {
  const std::pair<std::string, std::string>* found = nullptr;
  for (const auto& entry : fields_) {
    if (entry.first != field) continue;
    if (found) refuse(field, "is given more than once");
    found = &entry;
  }
  if (!found) refuse(field, "is missing");
  const std::string_view value = found->second;
  if (value.size() > max_bytes) refuse(field, "is longer than " + std::to_string(max_bytes) + " bytes");
  if (!is_valid_utf8(value)) refuse(field, "is not valid UTF-8");
  return value;
}

std::string_view Form::label(std::string_view field, std::size_t max_bytes) const {
  const std::string_view value = text(field, max_bytes);
  if (value.empty()) refuse(field, "is empty");
  if (has_forbidden_characters(value)) refuse(field, "holds a control or separator character");
  return value;
}

std::span<const Route> routes() { return route_table; }

RecordService::RecordService(RecordStore& store, std::optional<std::string> write_key)
    : store_(store), write_key_(std::move(write_key)) {}

Reply RecordService::serve(const Route& route, const Form& form, std::optional<std::string_view> presented_key) const {
  try {
    if (route.access == Access::needs_write_key && write_key_ &&
        !constant_time_equal(presented_key.value_or(std::string_view{}), *write_key_)) {
      return Reply{401, "missing or wrong X-Archery-Key"};
    }
    return route.handle(form, store_);
  } catch (const RequestError& refused) {
    return Reply{refused.status(), refused.what()};
  } catch (const std::exception& error) {
    spdlog::error("{} failed: {}", route.path, error.what());
    return Reply{500, "server error"};
  }
}

Reply RecordService::serve(std::string_view path, const Form& form, std::optional<std::string_view> presented_key) const {
  for (const Route& route : routes()) {
    if (route.path == path) return serve(route, form, presented_key);
  }
  return Reply{404, "not found"};
}

}  // namespace archery::record
