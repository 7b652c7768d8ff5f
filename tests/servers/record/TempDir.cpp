/*
 * Makes names that differ between processes and calls, and a directory that lives as long as its
 * TempDir. mkdtemp fills in the X's within the pattern itself, which then holds the real path.
 */
#include "tests/servers/record/TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <sstream>
#include <stdexcept>

namespace record::test {

std::string UniqueName(std::string_view prefix) {
  static std::atomic<unsigned> counter{0};
  static const unsigned salt = std::random_device{}();
  std::ostringstream out;
  out << prefix << getpid() << "_" << std::hex << salt << "_" << counter.fetch_add(1);
  return out.str();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / (UniqueName("archery_record_") + "_XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code remove_all reports failures there, where throwing from a destructor would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace record::test
