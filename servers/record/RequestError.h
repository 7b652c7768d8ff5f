#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace record {

// A request the server refuses; the text goes back to the client as it is, so it never quotes
// what the client sent.
class RequestError : public std::runtime_error {
 public:
  RequestError(int status, const std::string& text) : std::runtime_error(text), status_(status) {}
  [[nodiscard]] int status() const noexcept { return status_; }

 private:
  int status_;
};

// A 400 for one field. Field names are ours, never the client's, so they are safe to put in a
// reply.
[[noreturn]] inline void RefuseField(std::string_view field, std::string_view why) {
  throw RequestError(400, std::string(field) + " " + std::string(why));
}

}  // namespace record
