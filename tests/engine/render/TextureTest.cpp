/*
 * Checks that pictures load from the assets folder at their true size, are shared within one app
 * until released, and are refused when their header cannot be right. The fixture writes a real PNG
 * and keeps its bytes, from which the tests derive damaged copies. Those are written back to the
 * folder and loaded by name, so the path from file to log message is exercised.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

#include "SDL.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/render/PngHeader.h"
#include "engine/render/PngWriter.h"
#include "support/AssetsFolder.h"

namespace {

using engine::LogLevel;

void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A sound PNG of 3 x 2 pixels, then the same with its header claiming `width` x `height`, its
// checksum made to match so only the size is wrong.
class TextureTest : public testing::Test {
 protected:
  TextureTest() {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    std::string error;
    EXPECT_TRUE(engine::WritePng(picture, assets_ / "Small.png", error)) << error;
    SDL_FreeSurface(picture);
    std::ifstream in(assets_ / "Small.png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    small_ = bytes.str();
  }

  std::string Claiming(uint32_t width, uint32_t height) const {
    std::string bytes = small_;
    PutBigEndian(bytes, 16, width);
    PutBigEndian(bytes, 20, height);
    // The checksum of a PNG's first chunk covers its 4-byte type and 13 bytes of data, 17 from
    // offset 12, and stands right after them at 12 + 17 = 29. Width and height lie inside that
    // range, so they must be patched first.
    const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + 12);
    PutBigEndian(bytes, 29, static_cast<uint32_t>(crc32(0, chunk, 17)));
    return bytes;
  }

  test::AssetsFolder assets_;
  std::string small_;
};

TEST_F(TextureTest, ASoundPictureLoadsAtItsSize) {
  const std::shared_ptr<engine::Texture> texture = engine::Texture::Load("Small");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->Height(), 2);
}

TEST_F(TextureTest, EachAppKeepsThePicturesItLoaded) {
  // Declared outside the first app's scope so the texture stays alive: a freed one could have its
  // address reused, and the inequality checks would then prove nothing.
  std::shared_ptr<engine::Texture> first;
  {
    engine::App app;
    first = engine::Texture::Load("Small");
    EXPECT_EQ(engine::Texture::Load("Small"), first);
    engine::Texture::Release("Small");
    EXPECT_NE(engine::Texture::Load("Small"), first) << "released, it is loaded again";
  }
  engine::App next;
  EXPECT_NE(engine::Texture::Load("Small"), first);
}

// Decoding trusts the header: 30000 x 30000 would take 3.5 GB before failing.
TEST_F(TextureTest, AHeaderClaimingTooLargeAPictureIsRefusedBeforeDecoding) {
  // 5000 x 5000 passes the side limit but needs 5000 * 5000 * 4 = 100,000,000 bytes, above 64 MiB
  // (67,108,864). The 20-byte cut ends before the height.
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {Claiming(30000, 30000), "claims 30000 x 30000 pixels, more than 8192 a side"},
      {Claiming(8193, 1), "more than 8192 a side"},
      {Claiming(5000, 5000), "bytes decoded"},
      {Claiming(0, 7), "claims 0 x 7 pixels"},
      {small_.substr(0, 20), "cut short"},
      {"GIF89a" + small_, "no PNG picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::WriteFile(assets_ / "Big.png", c.bytes);
    engine::LogCapture log;
    EXPECT_EQ(engine::Texture::Load("Big"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "texture \"Big\": "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.why));
  }
  EXPECT_EQ(engine::PngHeaderProblem(Claiming(8192, 2048)), "") << "64 MiB exactly is allowed";
}

}  // namespace
