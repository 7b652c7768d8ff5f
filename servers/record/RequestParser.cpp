/*
 * Builds an HttpRequest from raw bytes on top of Beast's basic_parser, which knows the HTTP
 * grammar and calls the hooks below: request line, each field, end of the head, then the body. A
 * hook refuses through Refuse(), which keeps the reply and sets an error that stops the parser.
 * Feed() turns Beast's own errors into a Refusal as well, and takes no more bytes after one.
 */
#include "servers/record/RequestParser.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

#include "servers/record/HttpText.h"

namespace record {

namespace http = boost::beast::http;

RequestParser::RequestParser(const RequestLimits& limits) : limits_(limits) {
  header_limit(static_cast<std::uint32_t>(limits_.headBytes));
  body_limit(limits_.bodyBytes);
  // Without eager mode put() stops after the head; with it, one Feed() can take the head and the
  // body together.
  eager(true);
}

std::size_t RequestParser::Feed(std::string_view bytes) {
  if (refusal_ || done()) return 0;
  boost::beast::error_code ec;
  const std::size_t used = put(boost::asio::const_buffer(bytes.data(), bytes.size()), ec);
  // need_more only means that the bytes end too early. A refusal made by a hook must stand: its
  // error is bad_value, which would otherwise replace a 415 with a bare 400 below.
  if (!ec || ec == http::error::need_more || refusal_) return used;
  if (ec == http::error::header_limit) {
    refusal_ = Refusal{431, ""};
  } else if (ec == http::error::body_limit) {
    refusal_ = Refusal{413, ""};
  } else {
    refusal_ = Refusal{400, ""};
  }
  return used;
}

void RequestParser::Refuse(int status, std::string text, boost::beast::error_code& ec) {
  refusal_ = Refusal{status, std::move(text)};
  ec = http::error::bad_value;
}

void RequestParser::on_request_impl(http::verb, std::string_view method, std::string_view target, int version,
                                    boost::beast::error_code&) {
  version_ = version;
  request_.method = method;
  const auto question = target.find('?');
  // Without a '?' the whole target is the path. Only the first one splits: "/a?b=1?c" gives "/a"
  // and "b=1?c".
  request_.path = target.substr(0, question);
  if (question != std::string_view::npos) request_.query = target.substr(question + 1);
}

// Overridden only because the base class demands it; a request parser does not read status lines.
void RequestParser::on_response_impl(int, std::string_view, int, boost::beast::error_code& ec) {
  ec = http::error::bad_method;
}

void RequestParser::on_field_impl(http::field, std::string_view name, std::string_view value,
                                  boost::beast::error_code& ec) {
  // Tested before adding: with a limit of 64, the 64th header is kept and the 65th refused.
  if (request_.headers.size() >= limits_.headers) return Refuse(431, "too many headers", ec);
  if (EqualsIgnoringCase(name, "Expect") && EqualsIgnoringCase(value, "100-continue")) expectsContinue_ = true;
  request_.headers.emplace_back(name, value);
}

void RequestParser::on_header_impl(boost::beast::error_code& ec) {
  if (request_.Header("Transfer-Encoding")) return Refuse(411, "send the body with a Content-Length", ec);
  const auto encoding = request_.Header("Content-Encoding");
  if (encoding && !EqualsIgnoringCase(TrimSpaces(*encoding), "identity")) {
    return Refuse(415, "compressed bodies are not accepted", ec);
  }
}

void RequestParser::on_body_init_impl(const boost::optional<std::uint64_t>& length, boost::beast::error_code&) {
  // A Content-Length over the body limit has already been refused, so this reserves no more than
  // that limit.
  if (length) request_.body.reserve(static_cast<std::size_t>(*length));
}

std::size_t RequestParser::on_body_impl(std::string_view bytes, boost::beast::error_code&) {
  request_.body.append(bytes);
  return bytes.size();
}

// A chunked body is refused with the head, so these are never reached.
void RequestParser::on_chunk_header_impl(std::uint64_t, std::string_view, boost::beast::error_code& ec) {
  ec = http::error::bad_chunk;
}

std::size_t RequestParser::on_chunk_body_impl(std::uint64_t, std::string_view, boost::beast::error_code& ec) {
  ec = http::error::bad_chunk;
  return 0;
}

void RequestParser::on_finish_impl(boost::beast::error_code&) {}

}  // namespace record
