#pragma once

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace record {

enum class Outcome { Win, Lose };

struct PlayerRecord {
  std::string name;
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  std::int64_t forcedQuits = 0;

  bool operator==(const PlayerRecord&) const = default;
};

struct BoardEntry {
  std::string name;
  std::int64_t score = 0;
  std::int64_t rank = 0;  // competition rank: 100, 90, 90, 80 rank 1, 2, 2, 4

  bool operator==(const BoardEntry&) const = default;
};

struct Board {
  std::optional<BoardEntry> own;  // empty when no name was given or the name is not on the board
  std::vector<BoardEntry> top;    // best first; equal scores in the order they were reached

  bool operator==(const Board&) const = default;
};

// Raised by every driver for anything the database refuses or cannot do.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Everything the server keeps. Records, boards and versions are all kept apart per game.
// Implementations are safe to call from many threads at once, and a write returns only once it
// is durable.
class RecordStore {
 public:
  RecordStore() = default;
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;
  virtual ~RecordStore() = default;

  // Counts one game for the player, creating the record at need; returns the record after it.
  virtual PlayerRecord AddOutcome(std::string_view game, std::string_view name, Outcome outcome) = 0;

  // Empty for a player who has never had a game counted; nothing is created.
  virtual std::optional<PlayerRecord> FindRecord(std::string_view game, std::string_view name) = 0;

  // As FindRecord(), with an unknown player reading as all zeros, the way the game expects.
  [[nodiscard]] PlayerRecord ReadRecord(std::string_view game, std::string_view name);

  // The board keeps each player's best score; a score that does not beat it changes nothing,
  // not even the player's place among equal scores.
  virtual void SubmitScore(std::string_view game, std::string_view name, std::int32_t score) = 0;

  // The best `topN` entries and, when `name` is not empty and on the board, that player's own.
  virtual Board ReadBoard(std::string_view game, std::string_view name, std::size_t topN) = 0;

  virtual std::optional<std::string> CurrentVersion(std::string_view game) = 0;
  virtual void SetVersion(std::string_view game, std::string_view version) = 0;
  // Every game's current version, by game.
  virtual std::map<std::string, std::string> Versions() = 0;
};

struct PoolLimits {
  std::size_t size = 16;
  std::chrono::milliseconds wait{std::chrono::seconds(5)};
  std::chrono::milliseconds idle{std::chrono::seconds(60)};
};

struct StoreOptions {
  PoolLimits reads;  // the read connections; the writes have one of their own
};

// "sqlite:PATH", "postgresql://..." or "postgres://..." (a libpq URL), or "memory:" for a store
// that lives only as long as the process. Creates the tables when they are missing.
[[nodiscard]] std::unique_ptr<RecordStore> OpenStore(std::string_view location, const StoreOptions& options = {});

}  // namespace record
