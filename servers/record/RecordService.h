#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "servers/record/Form.h"
#include "servers/record/RecordStore.h"

namespace record {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr std::size_t kMaxGameBytes = 32;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::size_t kBoardSize = 10;  // what the game shows below the player's own row

struct Reply {
  int status = 200;
  std::string body;

  bool operator==(const Reply&) const = default;
};

enum class Access { Open, NeedsWriteKey };

struct Route {
  std::string_view path;
  Access access;
  Reply (*handle)(const Form& form, RecordStore& store);
};

// Every form endpoint the game posts to.
[[nodiscard]] std::span<const Route> Routes();

class RecordService {
 public:
  // With a write key, the write routes answer 401 unless the request presents that key.
  RecordService(RecordStore& store, std::optional<std::string> writeKey);

  // Runs the route and turns whatever it throws into a reply: RequestError into its own status
  // and text, anything else into 500.
  [[nodiscard]] Reply Serve(const Route& route, const Form& form, std::optional<std::string_view> presentedKey) const;

  // The same, looking the route up by path; 404 for a path that is not one of them.
  [[nodiscard]] Reply Serve(std::string_view path, const Form& form, std::optional<std::string_view> presentedKey) const;

 private:
  RecordStore& store_;
  std::optional<std::string> writeKey_;
};

}  // namespace record
