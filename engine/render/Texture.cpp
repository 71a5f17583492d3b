#include "engine/render/Texture.h"

#include <map>

#include "SDL.h"
#include "SDL_image.h"

#include "engine/app/Context.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/render/PngHeader.h"

namespace engine {

using TextureMap = std::map<std::string, std::shared_ptr<Texture>, std::less<>>;

// The running app's loaded pictures by asset name, and the id of its next texture, as a part of
// its context.
struct TextureCache {
  TextureMap textures;
  uint64_t nextId = 1;
};

namespace {

// Outside a running app nothing is kept.
TextureMap* Cache() {
  Context* context = Context::Current();
  return context != nullptr ? &context->Make(context->textures).textures : nullptr;
}

// Unique in the context, so none of its renderers mistakes one texture for another.
uint64_t NextId() {
  Context& context = Context::Running();
  return context.Make(context.textures).nextId++;
}

}  // namespace

// How many region changes a texture remembers; a renderer further behind uploads it whole.
constexpr size_t kRememberedChanges = 256;

// Takes over the surface, which must not be null: its size is read here.
Texture::Texture(SDL_Surface* surface, bool alphaOnly)
    : surface_(surface),
      alphaOnly_(alphaOnly),
      width_(surface->w),
      height_(surface->h),
      id_(NextId()) {}

Texture::~Texture() {
  SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Zero is transparent black in this format.
  SDL_FillRect(surface, nullptr, 0);
  return std::shared_ptr<Texture>(new Texture(surface, false));
}

std::shared_ptr<Texture> Texture::CreateAlpha(int width, int height) {
  // One byte a pixel; the palette is never used.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (surface == nullptr) {
    Log::Error(std::string("cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Cleared by pitch, not width, since rows may be padded.
  SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
  return std::shared_ptr<Texture>(new Texture(surface, true));
}

// With no region remembered, ChangedSince answers false to every older version, which forces a
// whole upload.
void Texture::MarkChanged() {
  ++version_;
  changes_.clear();
}

// At the limit the oldest change is dropped, so the list covers an unbroken run of the latest
// versions.
void Texture::MarkChanged(Region region) {
  ++version_;
  if (changes_.size() == kRememberedChanges)
    changes_.erase(changes_.begin());
  changes_.push_back({version_, region});
}

// True with no regions means up to date. With version 10 and changes 8, 9 and 10 remembered,
// `since` 7 gets all three, while 6 gets false because change 7 is gone.
bool Texture::ChangedSince(uint64_t since, std::vector<Region>& regions) const {
  regions.clear();
  if (since >= version_)
    return true;
  // Every version after `since` must be a remembered region change.
  if (changes_.empty() || changes_.front().version > since + 1)
    return false;
  for (const Change& change : changes_) {
    if (change.version > since)
      regions.push_back(change.region);
  }
  return true;
}

size_t Texture::ByteSize() const {
  return static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
}

// Takes over `surface` on every path: it is freed here or ends up in the texture.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (surface == nullptr)
    return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (converted == nullptr) {
      Log::Error(std::string("cannot convert a texture: ") + SDL_GetError());
      return nullptr;
    }
    surface = converted;
  }
  return std::shared_ptr<Texture>(new Texture(surface, false));
}

// Failures are not remembered, so the next call tries again. Without a running app each call
// decodes a new copy.
std::shared_ptr<Texture> Texture::Load(std::string_view assetName) {
  TextureMap* cache = Cache();
  if (cache != nullptr) {
    if (auto it = cache->find(assetName); it != cache->end())
      return it->second;
  }
  const std::optional<std::string> bytes = Assets::LoadText(assetName);
  if (!bytes) {
    Log::Error("texture: no picture for \"" + std::string(assetName) + "\"");
    return nullptr;
  }
  // Checked first: decoding trusts the header's size and would allocate whatever it claims.
  if (const std::string problem = PngHeaderProblem(*bytes); !problem.empty()) {
    Log::Error("texture \"" + std::string(assetName) + "\": " + problem + "; not loaded");
    return nullptr;
  }
  // Reads straight from `bytes` without copying, so `bytes` must outlive the decoding.
  SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 makes SDL_image close the source, also when decoding fails.
  SDL_Surface* surface = source != nullptr ? IMG_LoadTyped_RW(source, 1, "PNG") : nullptr;
  if (surface == nullptr) {
    Log::Error("texture \"" + std::string(assetName) + "\": cannot decode: " + IMG_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> texture = FromSurface(surface);
  if (texture && cache != nullptr)
    cache->emplace(std::string(assetName), texture);
  return texture;
}

// Drops only the cache's share; others holding the texture keep it, and the next Load decodes the
// asset anew.
void Texture::Release(std::string_view assetName) {
  if (TextureMap* cache = Cache()) {
    if (auto it = cache->find(assetName); it != cache->end())
      cache->erase(it);
  }
}

}  // namespace engine
