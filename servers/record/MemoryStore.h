#pragma once

#include <memory>

#include "servers/record/RecordStore.h"

namespace record {

// Keeps everything in the process and nothing after it; for tests, which want a store without a
// database.
[[nodiscard]] std::unique_ptr<RecordStore> MakeMemoryStore();

}  // namespace record
