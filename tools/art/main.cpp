// quorvix-art: draws the sprites of an atlas into PNG files for atlas_maker.
//   quorvix-art OUT_DIR ATLAS --settings SETTINGS.json
//     writes OUT_DIR/<sprite>.png for every sprite of ATLAS and OUT_DIR/borders.json (the
//     nine-slice borders, for atlas_maker --borders). Numbers are set in the bold sibling of the
//     Latin font the game uses (setting "font_latin", or QUORVIX_FONT_LATIN).
//   quorvix-art --icons OUT_DIR NAME --settings SETTINGS.json
//     writes the program's icon as OUT_DIR/<n>x<n>/apps/NAME.png at every size of the desktop's
//     icon theme and as OUT_DIR/scalable/apps/NAME.svg.
//   quorvix-art --vision IN.png OUT_PREFIX
//     writes OUT_PREFIX-grey.png, -deuteranopia.png, -protanopia.png and -tritanopia.png: the
//     picture in greyscale and as the three colour-vision deficiencies see it (Machado 2009,
//     full severity), for checking that the art stays apart for every player.
//   quorvix-art --palette
//     prints how far apart the tile faces are (CIEDE2000) in each of those visions; fails, as
//     drawing MainAtlas does, when two are closer than the rule allows.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "SDL.h"
#include "SDL_image.h"
#include "SDL_ttf.h"

#include "Canvas.h"
#include "Icon.h"
#include "Palette.h"
#include "Sheet.h"
#include "Typeface.h"
#include "Vision.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "quorvix-art: %s\n", message.c_str());
  return 1;
}

bool SavePng(const std::vector<unsigned char>& rgba, int w, int h, const std::string& path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(rgba.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr)
    return false;
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

std::string LatinFont(const std::filesystem::path& settingsPath, std::string& error) {
  if (const char* env = std::getenv("QUORVIX_FONT_LATIN"); env != nullptr && *env != '\0')
    return env;
  std::ifstream in(settingsPath);
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.contains("font_latin") ||
      !settings["font_latin"].is_string()) {
    error = "no \"font_latin\" in " + settingsPath.string();
    return {};
  }
  return settings["font_latin"].get<std::string>();
}

int Draw(const std::filesystem::path& outDir, const std::string& atlas,
         const std::filesystem::path& settingsPath) {
  const auto sheet = Sheets().find(atlas);
  if (sheet == Sheets().end())
    return Fail("no atlas \"" + atlas + "\" in the tool's tables");
  if (sheet->second.check) {
    if (const std::string broken = sheet->second.check(); !broken.empty())
      return Fail(atlas + ": " + broken);
  }
  std::string error;
  const std::string fontPath = LatinFont(settingsPath, error);
  if (fontPath.empty())
    return Fail(error);
  Typeface type(fontPath);
  if (!type.Open(error))
    return Fail(error);
  std::filesystem::create_directories(outDir);
  nlohmann::ordered_json borders = nlohmann::ordered_json::object();
  for (const SpriteArt& art : sheet->second.sprites) {
    Canvas canvas(art.width, art.height);
    if (std::string broken = art.paint(canvas, type); !broken.empty())
      return Fail(art.name + ": " + broken);
    const std::string png = (outDir / (art.name + ".png")).string();
    if (!SavePng(canvas.Pixels(), art.width, art.height, png))
      return Fail("cannot write " + png + ": " + IMG_GetError());
    if (art.border != glm::ivec4(0))
      borders[art.name] = {art.border.x, art.border.y, art.border.z, art.border.w};
  }
  std::ofstream out(outDir / "borders.json");
  out << borders.dump(2) << '\n';
  return out ? 0 : Fail("cannot write borders.json");
}

int Icons(const std::filesystem::path& outDir, const std::string& name,
          const std::filesystem::path& settingsPath) {
  std::string error;
  const std::string fontPath = LatinFont(settingsPath, error);
  if (fontPath.empty())
    return Fail(error);
  Typeface type(fontPath);
  if (!type.Open(error))
    return Fail(error);
  for (const int size : icon::Sizes()) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outDir / folder / "apps";
    std::filesystem::create_directories(dir);
    Canvas canvas(size, size);
    icon::Paint(canvas, type);
    const std::string png = (dir / (name + ".png")).string();
    if (!SavePng(canvas.Pixels(), size, size, png))
      return Fail("cannot write " + png + ": " + IMG_GetError());
  }
  const std::filesystem::path scalable = outDir / "scalable" / "apps";
  std::filesystem::create_directories(scalable);
  std::ofstream svg(scalable / (name + ".svg"));
  svg << icon::Svg(type.Family());
  return svg ? 0 : Fail("cannot write " + (scalable / (name + ".svg")).string());
}

// One picture as `sight` sees it; greyscale when there is none.
std::vector<unsigned char> SeenPixels(SDL_Surface& rgba, std::optional<Sight> sight) {
  const int w = rgba.w, h = rgba.h;
  std::vector<unsigned char> out(static_cast<size_t>(w * h * 4));
  SDL_LockSurface(&rgba);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const unsigned char*>(rgba.pixels) + y * rgba.pitch;
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row + x * 4;
      const glm::vec3 srgb(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
      glm::vec3 seen;
      if (sight) {
        seen = Seen(srgb, *sight);
      } else {
        const float luminance =
            0.2126f * ToLinear(srgb.r) + 0.7152f * ToLinear(srgb.g) + 0.0722f * ToLinear(srgb.b);
        seen = glm::vec3(ToSrgb(luminance));
      }
      unsigned char* q = out.data() + (y * w + x) * 4;
      for (int i = 0; i < 3; ++i)
        q[i] = static_cast<unsigned char>(std::lround(seen[i] * 255.0f));
      q[3] = p[3];
    }
  }
  SDL_UnlockSurface(&rgba);
  return out;
}

int Vision(const std::string& in, const std::string& prefix) {
  SDL_Surface* loaded = IMG_Load(in.c_str());
  if (loaded == nullptr)
    return Fail("cannot read " + in + ": " + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr)
    return Fail("cannot convert " + in);
  std::vector<std::pair<std::string, std::optional<Sight>>> outputs = {{"grey", std::nullopt}};
  for (Sight sight : kSights) {
    if (sight != Sight::Normal)
      outputs.emplace_back(SightName(sight), sight);
  }
  for (const auto& [suffix, sight] : outputs) {
    const std::string path = prefix + "-" + suffix + ".png";
    if (!SavePng(SeenPixels(*rgba, sight), rgba->w, rgba->h, path)) {
      SDL_FreeSurface(rgba);
      return Fail("cannot write " + path);
    }
  }
  SDL_FreeSurface(rgba);
  return 0;
}

int PrintPalette() {
  std::fputs(ApartTable(TileFaces()).c_str(), stdout);
  const std::string broken = CheckFacesApart(TileFaces());
  return broken.empty() ? 0 : Fail(broken);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (TTF_Init() != 0)
    return Fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  int result = 0;
  if (args.size() == 3 && args[0] == "--vision") {
    result = Vision(args[1], args[2]);
  } else if (args.size() == 5 && args[0] == "--icons" && args[3] == "--settings") {
    result = Icons(args[1], args[2], args[4]);
  } else if (args.size() == 1 && args[0] == "--palette") {
    result = PrintPalette();
  } else if (args.size() == 4 && args[2] == "--settings") {
    result = Draw(args[0], args[1], args[3]);
  } else {
    result = Fail(
        "usage: quorvix-art OUT_DIR ATLAS --settings SETTINGS.json | --icons OUT_DIR NAME "
        "--settings SETTINGS.json | --vision IN.png OUT_PREFIX | --palette");
  }
  TTF_Quit();
  return result;
}
