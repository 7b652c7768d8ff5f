#pragma once

#include <string>
#include <utility>
#include <vector>

namespace record::test {

struct HttpReply {
  int status = 0;  // 0 when curl got no reply at all
  std::string body;
};

// A form post made by curl, each field a literal text part.
HttpReply CurlForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::vector<std::string>& extraArgs = {});

}  // namespace record::test
