/*
 * Makes each database operation fail, for testing how callers handle a store error. All overrides
 * go through one function that throws StoreError with a text resembling internal details.
 */
#pragma once

#include <map>
#include <string>

#include "servers/record/RecordStore.h"

namespace record::test {

// A database that fails every call, with a message that must never reach a client.
class BrokenStore final : public RecordStore {
 public:
  // The noreturn attribute lets the overrides that promise a value end with this call and need no
  // return statement.
  [[noreturn]] static void Fail() { throw StoreError("sqlite: disk I/O error at /srv/secret/path"); }
  PlayerRecord AddOutcome(std::string_view, std::string_view, Outcome) override { Fail(); }
  std::optional<PlayerRecord> FindRecord(std::string_view, std::string_view) override { Fail(); }
  void SubmitScore(std::string_view, std::string_view, std::int32_t) override { Fail(); }
  Board ReadBoard(std::string_view, std::string_view, std::size_t) override { Fail(); }
  std::optional<std::string> CurrentVersion(std::string_view) override { Fail(); }
  void SetVersion(std::string_view, std::string_view) override { Fail(); }
  std::map<std::string, std::string> Versions() override { Fail(); }
};

}  // namespace record::test
