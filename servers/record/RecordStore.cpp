#include "archery/record/store.hpp"

namespace archery::record {

std::unique_ptr<RecordStore> open_store(std::string_view location) {
  if (location.starts_with("sqlite:")) {
    const std::string_view path = location.substr(7);
    if (path.empty()) throw StoreError("sqlite: no file given (sqlite:PATH)");
    return make_sqlite_store(std::string(path));
  }
  if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
    return make_postgres_store(std::string(location));
  }
  if (location == "memory:") return make_memory_store();
  throw StoreError("unknown database location; use sqlite:PATH, postgresql://... or memory:");
}

}  // namespace archery::record
