#pragma once

#include <filesystem>
#include <string>

namespace test {

struct RunResult {
  int code = -1;
  std::string out;
};

// Runs the executable with `args`, feeding `input` on standard input; its standard output comes
// back, its standard error goes to `errFile`.
RunResult RunQuorvix(const std::string& executable, const std::string& args,
                     const std::string& input, const std::filesystem::path& errFile);

}  // namespace test
