// The record server's request parsing: heads, pipelined requests, multipart and urlencoded
// bodies, fed in pieces of the sizes a network would cut them into.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "servers/record/FormBody.h"
#include "servers/record/RequestError.h"
#include "servers/record/RequestParser.h"

namespace {

void ReadBodies(const record::HttpRequest& request) {
  try {
    (void)record::ParseUrlEncoded(request.query);
    (void)record::PercentDecode(request.path, false);
    const auto contentType = request.Header("Content-Type");
    if (!contentType) return;
    if (const auto boundary = record::MultipartBoundary(*contentType)) {
      (void)record::ParseMultipart(request.body, *boundary);
    } else {
      (void)record::ParseUrlEncoded(request.body);
    }
  } catch (const record::RequestError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks how many bytes each read hands the parser.
  const std::size_t piece = 1 + data[0] % 64;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const record::RequestLimits limits{.headBytes = 2048, .headers = 16, .bodyBytes = 4096};
  std::string buffered;
  for (int requests = 0; requests < 8; ++requests) {
    record::RequestParser parser(limits);
    while (!parser.done() && !parser.refusal()) {
      const std::size_t used = parser.Feed(buffered);
      buffered.erase(0, used);
      if (parser.done() || parser.refusal()) break;
      if (input.empty()) return 0;
      const std::size_t take = piece < input.size() ? piece : input.size();
      buffered.append(input.substr(0, take));
      input.remove_prefix(take);
    }
    if (parser.refusal()) return 0;
    ReadBodies(parser.TakeRequest());
  }
  return 0;
}
