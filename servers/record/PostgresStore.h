#pragma once

#include <memory>
#include <string>

#include "servers/record/RecordStore.h"

namespace record {

// A store in a PostgreSQL database given by a libpq URL; many servers may share one database.
[[nodiscard]] std::unique_ptr<RecordStore> MakePostgresStore(const std::string& url, const StoreOptions& options);

}  // namespace record
