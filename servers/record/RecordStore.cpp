/*
 * Chooses the storage driver from the form of the location, and builds ReadRecord() on top of each
 * driver's own FindRecord().
 */
#include "servers/record/RecordStore.h"

#include "servers/record/MemoryStore.h"
#include "servers/record/PostgresStore.h"
#include "servers/record/SqliteStore.h"

namespace record {

PlayerRecord RecordStore::ReadRecord(std::string_view game, std::string_view name) {
  return FindRecord(game, name).value_or(PlayerRecord{.name = std::string(name)});
}

std::unique_ptr<RecordStore> OpenStore(std::string_view location, const StoreOptions& options) {
  if (location.starts_with("sqlite:")) {
    // 7 is the length of "sqlite:", so "sqlite:data.db" leaves "data.db".
    const std::string_view path = location.substr(7);
    if (path.empty()) throw StoreError("sqlite: no file given (sqlite:PATH)");
    return MakeSqliteStore(std::string(path), options);
  }
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    // The scheme stays on, since libpq takes the whole URL.
    return MakePostgresStore(std::string(location), options);
  }
  // Matched whole, not as a prefix: "memory:x" ends in the error below.
  if (location == "memory:") return MakeMemoryStore();
  throw StoreError("unknown database location; use sqlite:PATH, postgresql://... or memory:");
}

}  // namespace record
