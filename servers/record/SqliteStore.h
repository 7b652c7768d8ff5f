#pragma once

#include <memory>
#include <string>

#include "servers/record/RecordStore.h"

namespace record {

// A store in one SQLite file, which it creates when it is missing.
[[nodiscard]] std::unique_ptr<RecordStore> MakeSqliteStore(const std::string& path, const StoreOptions& options);

}  // namespace record
