#include "engine/audio/AudioClip.h"

#include <climits>

#include "SDL.h"
#include "SDL_mixer.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
  return Decode(name, Assets::LoadText(name));
}

void AudioClip::LoadAsync(std::string_view name, LoadCallback done) {
  Assets::LoadTextAsync(
      name, [name = std::string(name), done = std::move(done)](std::optional<std::string> bytes) {
        if (done)
          done(Decode(name, bytes));
      });
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, double length)
    : name_(std::move(name)), chunk_(chunk), length_(length) {}

AudioClip::~AudioClip() {
  if (chunk_ != nullptr)
    Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view name,
                                             const std::optional<std::string>& bytes) {
  if (!bytes)
    return nullptr;  // Assets has said why
  const std::string clipName(name);
  if (!AudioDevice::Open())
    return std::shared_ptr<AudioClip>(new AudioClip(clipName, nullptr, 0));
  if (bytes->size() > static_cast<size_t>(INT_MAX)) {
    Log::Error("audio: clip \"" + clipName + "\" is too large");
    return nullptr;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // Closed here: the mixer does not free the source on every failure path.
  Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 0) : nullptr;
  if (source != nullptr)
    SDL_RWclose(source);
  if (chunk == nullptr) {
    Log::Error("audio: cannot decode clip \"" + clipName + "\": " + Mix_GetError());
    return nullptr;
  }
  const double length = static_cast<double>(chunk->alen) / AudioDevice::BytesPerSecond();
  return std::shared_ptr<AudioClip>(new AudioClip(clipName, chunk, length));
}

}  // namespace engine
