#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace record::test {

// Unique within this machine for the life of the process, for names of files and schemas.
std::string UniqueName(std::string_view prefix);

// A fresh folder, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace record::test
