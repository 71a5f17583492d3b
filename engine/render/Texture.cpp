#include "engine/render/Texture.h"

#include <map>

#include "SDL.h"
#include "SDL_image.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
  return cache;
}

uint64_t NextId() {
  static uint64_t next = 1;
  return next++;
}

}  // namespace

Texture::Texture(SDL_Surface* surface)
    : surface_(surface), width_(surface->w), height_(surface->h), id_(NextId()) {}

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
  SDL_FillRect(surface, nullptr, 0);
  return std::shared_ptr<Texture>(new Texture(surface));
}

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
  return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::Load(std::string_view assetName) {
  if (auto it = Cache().find(assetName); it != Cache().end())
    return it->second;
  const auto path = Assets::Resolve(assetName);
  if (!path) {
    Log::Error("texture: missing asset \"" + std::string(assetName) + "\"");
    return nullptr;
  }
  SDL_Surface* surface = IMG_Load(path->c_str());
  if (surface == nullptr) {
    Log::Error("texture: cannot read " + path->string() + ": " + IMG_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> texture = FromSurface(surface);
  if (texture)
    Cache().emplace(std::string(assetName), texture);
  return texture;
}

void Texture::Release(std::string_view assetName) {
  if (auto it = Cache().find(assetName); it != Cache().end())
    Cache().erase(it);
}

void Texture::ClearCache() {
  Cache().clear();
}

}  // namespace engine
