/*
 * Keeps the two asset folders set in engine::Paths, points both into the temporary folder while
 * the object lives, and puts the kept pair back on destruction.
 */
#include "support/AssetsFolder.h"

#include "engine/app/Paths.h"

namespace test {

AssetsFolder::AssetsFolder()
    : savedAssets_(engine::Paths::AssetsDir()),
      savedGenerated_(engine::Paths::GeneratedAssetsDir()) {
  engine::Paths::SetAssetsDir(dir_.Path());
  engine::Paths::SetGeneratedAssetsDir(dir_ / "generated");
}

AssetsFolder::~AssetsFolder() {
  engine::Paths::SetAssetsDir(savedAssets_);
  engine::Paths::SetGeneratedAssetsDir(savedGenerated_);
}

}  // namespace test
