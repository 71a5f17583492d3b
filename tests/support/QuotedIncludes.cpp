/*
 * Scans the files line by line with one pattern. The hash must be the first character after any
 * spaces, so includes behind // are passed over, as are those in angle brackets. The order follows
 * the directory iterator, which promises none.
 */
#include "support/QuotedIncludes.h"

#include <fstream>
#include <regex>

namespace test {

namespace fs = std::filesystem;

std::vector<QuotedInclude> QuotedIncludes(const fs::path& folder) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<QuotedInclude> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
      continue;
    std::ifstream in(entry.path());
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, match, include))
        found.push_back({fs::relative(entry.path(), folder).generic_string(), match[1]});
    }
  }
  return found;
}

}  // namespace test
