#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archery/record/store.hpp"

namespace archery::record {

inline constexpr std::size_t max_body_bytes = 64 * 1024;
inline constexpr std::size_t max_game_bytes = 32;
inline constexpr std::size_t max_name_bytes = 64;
inline constexpr std::size_t max_version_bytes = 32;
inline constexpr std::size_t board_size = 10;  // what the game shows below the player's own row

struct Reply {
  int status = 200;
  std::string body;

  bool operator==(const Reply&) const = default;
};

// A request the server refuses; the text goes back to the client as it is, so it never quotes
// what the client sent.
class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& text) : std::runtime_error(text), status_(status) {}
  [[nodiscard]] int status() const noexcept { return status_; }

 private:
  int status_;
};

// The fields of one form post, in the order they came.
class Form {
 public:
  Form() = default;
  Form(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

  void add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

  // A field given once, in valid UTF-8, within `max_bytes`; RequestError (400) otherwise.
  [[nodiscard]] std::string_view text(std::string_view field, std::size_t max_bytes) const;

  // As text(), and also not empty and free of control characters and the reply separators: what
  // names, games and versions must be, since they are echoed inside replies.
  [[nodiscard]] std::string_view label(std::string_view field, std::size_t max_bytes) const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

enum class Access { open, needs_write_key };

struct Route {
  std::string_view path;
  Access access;
  Reply (*handle)(const Form& form, RecordStore& store);
};

// Every form endpoint the game posts to.
[[nodiscard]] std::span<const Route> routes();

class RecordService {
 public:
  // With a write key, the write routes answer 401 unless the request presents that key.
  RecordService(RecordStore& store, std::optional<std::string> write_key);

  // Runs the route and turns whatever it throws into a reply: RequestError into its own status
  // and text, anything else into 500.
  [[nodiscard]] Reply serve(const Route& route, const Form& form, std::optional<std::string_view> presented_key) const;

  // The same, looking the route up by path; 404 for a path that is not one of them.
  [[nodiscard]] Reply serve(std::string_view path, const Form& form, std::optional<std::string_view> presented_key) const;

 private:
  RecordStore& store_;
  std::optional<std::string> write_key_;
};

}  // namespace archery::record
