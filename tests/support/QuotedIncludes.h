#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct QuotedInclude {
  std::string file;    // relative to the folder scanned, with forward slashes
  std::string target;  // as written
};

// The quoted includes of every .h and .cpp file under `folder`, in its subfolders too.
std::vector<QuotedInclude> QuotedIncludes(const std::filesystem::path& folder);

}  // namespace test
