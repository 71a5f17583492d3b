// atlas_maker: packs PNG pictures into one sprite atlas (PNG + JSON of rectangles).
//   atlas_maker OUT_DIR NAME [--border SPRITE=L,B,R,T]... [--borders FILE.json]
//               (PICTURE.png | FOLDER)...
// writes OUT_DIR/NAME.png and OUT_DIR/NAME.json; each sprite is named after its file's stem,
// and the JSON names the texture "Atlases/NAME.png" (OUT_DIR is the Atlases folder of assets).
// A FOLDER stands for every .png in it; FILE.json maps sprite names to [L, B, R, T] borders.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SDL.h"
#include "SDL_image.h"

namespace {

// Loads PNG pictures, packs them into one RGBA image and writes it with a JSON list of sprite
// rectangles and optional borders. main reads the whole command line first, gathering borders by
// sprite name and pictures as surfaces, so a border may be given before or after its picture. The
// pictures are then sorted tallest first, a width is chosen from their total area, and Pack gives
// each one its place. Pixels and JSON rectangles are both made from those places, so Pack has to
// run before either.
constexpr int kPadding = 2;

// The surface belongs to the list in main, which frees it after the blit. x and y are atlas pixels
// from the top left and mean nothing until Pack has run.
struct Picture {
  std::string name;
  SDL_Surface* surface = nullptr;
  int x = 0;
  int y = 0;
};

// Hands back the exit code, so main can report and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "atlas_maker: %s\n", message.c_str());
  return 1;
}

// Shelf packing at a fixed width; returns the height used.
int Pack(std::vector<Picture>& pictures, int width) {
  int x = 0, y = 0, shelf = 0;
  for (Picture& p : pictures) {
    // The gap after a picture is not counted, so a picture may end exactly at the edge: at width
    // 64, a 30 wide picture puts the next at x = 32, and one 32 wide still fits.
    if (x + p.surface->w > width) {
      x = 0;
      y += shelf + kPadding;
      shelf = 0;
    }
    p.x = x;
    p.y = y;
    x += p.surface->w + kPadding;
    shelf = std::max(shelf, p.surface->h);
  }
  // The last shelf gets no gap below it.
  return y + shelf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4)
    return Fail(
        "usage: atlas_maker OUT_DIR NAME [--border SPRITE=L,B,R,T]... [--borders FILE.json] "
        "(PICTURE.png | FOLDER)...");
  const std::filesystem::path outDir = argv[1];
  const std::string name = argv[2];
  std::map<std::string, std::vector<int>> borders;
  std::vector<Picture> pictures;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--border" && i + 1 < argc) {
      const std::string spec = argv[++i];
      const size_t eq = spec.find('=');
      int l = 0, b = 0, r = 0, t = 0;
      // "button=4,6,4,8" gives l = 4, b = 6, r = 4, t = 8; fewer than four numbers is an error.
      if (eq == std::string::npos ||
          std::sscanf(spec.c_str() + eq + 1, "%d,%d,%d,%d", &l, &b, &r, &t) != 4) {
        return Fail("bad --border " + spec);
      }
      borders[spec.substr(0, eq)] = {l, b, r, t};
      continue;
    }
    if (arg == "--borders" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      // With exceptions off, a missing file and malformed text both come out as a discarded value,
      // which the next check reports.
      const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
      if (table.is_discarded() || !table.is_object())
        return Fail(std::string("bad --borders ") + argv[i]);
      for (const auto& [sprite, border] : table.items()) {
        if (!border.is_array() || border.size() != 4)
          return Fail(std::string("bad border of ") + sprite + " in " + argv[i]);
        borders[sprite] = border.get<std::vector<int>>();
      }
      continue;
    }
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.path().extension() == ".png")
          files.push_back(entry.path());
      }
      // A folder is listed in no defined order, so sorting makes repeated runs load alike.
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(arg);
    }
    for (const std::filesystem::path& file : files) {
      SDL_Surface* loaded = IMG_Load(file.c_str());
      if (loaded == nullptr)
        return Fail("cannot read " + file.string() + ": " + IMG_GetError());
      // One pixel format for all surfaces, whatever kind of PNG they came from.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
      if (rgba == nullptr)
        return Fail("cannot convert " + file.string());
      pictures.push_back({file.stem().string(), rgba});
    }
  }
  if (pictures.empty())
    return Fail("no pictures");
  // Similar heights share a shelf, which wastes less room; the name settles ties.
  std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
    return a.surface->h != b.surface->h ? a.surface->h > b.surface->h : a.name < b.name;
  });
  int area = 0, widest = 0;
  for (const Picture& p : pictures) {
    area += (p.surface->w + kPadding) * (p.surface->h + kPadding);
    widest = std::max(widest, p.surface->w);
  }
  // Doubles until the widest picture fits and a square of this width covers the padded area. Four
  // 100x100 pictures need 4 * 102 * 102 = 41616 pixels, so 128 is too small and 256 is taken; Pack
  // then makes two shelves, 202 high. The height is not rounded.
  int width = 64;
  while (width < widest || width * width < area)
    width *= 2;
  const int height = Pack(pictures, width);

  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (atlas == nullptr)
    return Fail("cannot make the atlas");
  SDL_FillRect(atlas, nullptr, 0);
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  for (Picture& p : pictures) {
    // Copies alpha as it is; blending would mix the colours with the transparent background.
    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
    SDL_Rect target{p.x, p.y, p.surface->w, p.surface->h};
    SDL_BlitSurface(p.surface, nullptr, atlas, &target);
    nlohmann::ordered_json sprite = {{"name", p.name},
                                     {"rect", {p.x, p.y, p.surface->w, p.surface->h}}};
    // A sprite without a border gets no "border" key at all.
    if (auto it = borders.find(p.name); it != borders.end())
      sprite["border"] = it->second;
    sprites.push_back(sprite);
    SDL_FreeSurface(p.surface);
  }
  std::filesystem::create_directories(outDir);
  const std::filesystem::path png = outDir / (name + ".png");
  if (IMG_SavePNG(atlas, png.c_str()) != 0)
    return Fail("cannot write " + png.string() + ": " + IMG_GetError());
  SDL_FreeSurface(atlas);
  std::ofstream json(outDir / (name + ".json"));
  json << nlohmann::ordered_json{{"texture", "Atlases/" + name + ".png"}, {"sprites", sprites}}
              .dump(2)
       << '\n';
  return json ? 0 : Fail("cannot write " + name + ".json");
}
