#pragma once

namespace record {

// The transaction control of the one connection a BatchWriter writes through.
class WriteSession {
 public:
  WriteSession() = default;
  WriteSession(const WriteSession&) = delete;
  WriteSession& operator=(const WriteSession&) = delete;
  virtual ~WriteSession() = default;

  virtual void Begin() = 0;
  // Returns only once the transaction is durable.
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
};

}  // namespace record
