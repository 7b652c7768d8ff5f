/*
 * Gives a test a directory of its own for as long as a `TempDir` lives, with helpers that read and
 * write whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards, and what is in it.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine::test {

struct TempDir {
  std::filesystem::path path;

  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "archery-platform-XXXXXX").string();
    // `mkdtemp` replaces the X characters in place, so it needs a writable buffer.
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // With an error code a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace engine::test
