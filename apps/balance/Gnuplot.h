#pragma once
// Runs gnuplot on a script in a folder, without a shell, and says what came of it.
#include <filesystem>
#include <string>

namespace balance {

class Gnuplot {
 public:
  enum class Outcome { Drawn, Missing, Failed };
  struct Result {
    Outcome outcome = Outcome::Failed;
    std::string message;  // why it drew nothing, for the person running the report
  };

  explicit Gnuplot(std::string program = "gnuplot") : program_(std::move(program)) {}

  Result Run(const std::filesystem::path& folder, const std::string& scriptFile) const;

 private:
  std::string program_;
};

}  // namespace balance
