#pragma once

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace test {

// An assets folder of the test's own: while it lives, the shipped and the generated assets are
// both looked up in a new temporary folder; the folders before it come back afterwards.
class AssetsFolder {
 public:
  AssetsFolder();
  ~AssetsFolder();
  AssetsFolder(const AssetsFolder&) = delete;
  AssetsFolder& operator=(const AssetsFolder&) = delete;

  const std::filesystem::path& Path() const { return dir_.Path(); }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return dir_ / child; }
  // Writes an asset file, `relative` to the folder.
  void Write(const std::filesystem::path& relative, const std::string& bytes) const {
    WriteFile(dir_ / relative, bytes);
  }

 private:
  TempDir dir_;
  std::filesystem::path savedAssets_;
  std::filesystem::path savedGenerated_;
};

}  // namespace test
