/*
 * Runs curl as a child process and takes its output apart: the body comes first, then a marker and
 * the status code that -w appends.
 */
#include "tests/servers/record/CurlForm.h"

#include "tests/support/ChildProcess.h"

namespace record::test {

HttpReply CurlForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::vector<std::string>& extraArgs) {
  const std::string marker = "\n#status=";
  std::vector<std::string> argv{"/usr/bin/curl", "-s", "--max-time", "20", "-w", marker + "%{http_code}"};
  for (const auto& [name, value] : fields) {
    // Unlike -F, --form-string gives a leading @ or < no special meaning.
    argv.push_back("--form-string");
    argv.push_back(name + "=" + value);
  }
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  argv.push_back(url);
  const testsupport::ProcessResult ran = testsupport::RunProcess(argv);
  HttpReply reply;
  // Searched from the end, so a body holding the same marker is still cut at curl's own.
  const auto at = ran.out.rfind(marker);
  if (at == std::string::npos) return reply;
  reply.body = ran.out.substr(0, at);
  reply.status = std::stoi(ran.out.substr(at + marker.size()));
  return reply;
}

}  // namespace record::test
