// libFuzzer target: any bytes as a picture asset load within the size caps or are refused with an
// error line, without a fault; a header's claim is checked before anything is decoded (the run's
// memory limit catches a decode that trusts it).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "engine/app/Paths.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/render/PngHeader.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& folder = fuzz::WorkFolder();
  fuzz::WriteFile(folder / "Picture.png", reinterpret_cast<const char*>(data), size);
  engine::Paths::SetAssetsDir(folder);
  engine::Paths::SetGeneratedAssetsDir(folder);
  // The texture cache belongs to the app: a new one per input reads the file afresh.
  engine::App app;
  engine::LogCapture log;
  const std::shared_ptr<engine::Texture> texture = engine::Texture::Load("Picture");
  if (texture != nullptr &&
      (texture->Width() > engine::kMaxPictureSide || texture->Height() > engine::kMaxPictureSide)) {
    fuzz::Broken();
  }
  return 0;
}
