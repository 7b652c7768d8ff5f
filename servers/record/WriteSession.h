#pragma once

#include "servers/record/RecordStore.h"

namespace record {

// Thrown by a Commit() that finds one of the batch's statements failed, which rolled the whole
// transaction back: running the writes again one by one cannot count any of them twice.
class StatementFailed : public StoreError {
 public:
  using StoreError::StoreError;
};

// The transaction control of the one connection a BatchWriter writes through.
class WriteSession {
 public:
  WriteSession() = default;
  WriteSession(const WriteSession&) = delete;
  WriteSession& operator=(const WriteSession&) = delete;
  virtual ~WriteSession() = default;

  virtual void Begin() = 0;
  // Returns only once the transaction is durable. A session that only sends its statements as
  // they come (a pipeline) learns here how each one went.
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
};

}  // namespace record
