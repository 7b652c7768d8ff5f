#pragma once

#include <boost/beast/http/basic_parser.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "servers/record/HttpRequest.h"

namespace record {

struct RequestLimits {
  std::size_t headBytes = 8 * 1024;  // request line and headers together
  std::size_t headers = 64;
  std::size_t bodyBytes = 64 * 1024;
};

// Why a request is refused before any route sees it; the connection closes after the reply.
struct Refusal {
  int status = 400;
  std::string text;  // empty: the status's own short text
};

// Reads one request from a connection's bytes, within the limits. Everything a client can get
// wrong in a head is decided here, before a byte of the body is stored: a chunked body (no size
// to check up front), a compressed one (it could inflate past any limit), a Content-Length over
// the limit or given twice with different values (accepting either one is how requests are
// smuggled past a proxy).
class RequestParser final : public boost::beast::http::basic_parser<true> {
 public:
  explicit RequestParser(const RequestLimits& limits);

  // Takes what it can of `bytes` and returns how many it took; the rest belongs to a later call
  // or, once done(), to the next request on the connection.
  std::size_t Feed(std::string_view bytes);

  [[nodiscard]] bool headDone() const { return is_header_done(); }
  [[nodiscard]] bool done() const { return is_done(); }
  [[nodiscard]] const std::optional<Refusal>& refusal() const { return refusal_; }
  [[nodiscard]] bool expectsContinue() const { return expectsContinue_; }
  [[nodiscard]] int version() const { return version_; }  // 11 for HTTP/1.1
  [[nodiscard]] const HttpRequest& request() const { return request_; }
  HttpRequest TakeRequest() { return std::move(request_); }

 private:
  void on_request_impl(boost::beast::http::verb, std::string_view method, std::string_view target, int version,
                       boost::beast::error_code& ec) override;
  void on_response_impl(int, std::string_view, int, boost::beast::error_code& ec) override;
  void on_field_impl(boost::beast::http::field, std::string_view name, std::string_view value,
                     boost::beast::error_code& ec) override;
  void on_header_impl(boost::beast::error_code& ec) override;
  void on_body_init_impl(const boost::optional<std::uint64_t>& length, boost::beast::error_code& ec) override;
  std::size_t on_body_impl(std::string_view bytes, boost::beast::error_code& ec) override;
  void on_chunk_header_impl(std::uint64_t, std::string_view, boost::beast::error_code& ec) override;
  std::size_t on_chunk_body_impl(std::uint64_t, std::string_view, boost::beast::error_code& ec) override;
  void on_finish_impl(boost::beast::error_code& ec) override;

  void Refuse(int status, std::string text, boost::beast::error_code& ec);

  RequestLimits limits_;
  HttpRequest request_;
  std::optional<Refusal> refusal_;
  bool expectsContinue_ = false;
  int version_ = 11;
};

}  // namespace record
