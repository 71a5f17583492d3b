#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

// A decoded sound (WAV or OGG) from the assets. While audio is off the clip is silent: it has no
// samples and no length.
class AudioClip {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AudioClip>)>;

  // The clip of an asset name ("Sounds/dropgold"); nullptr, with an error line, when the asset
  // is missing or is not a sound.
  static std::shared_ptr<AudioClip> Load(std::string_view name);
  // Completes on a later frame with what Load would give.
  static void LoadAsync(std::string_view name, LoadCallback done);
  // The clip of bytes read elsewhere; nullptr (logged) when they are no sound.
  static std::shared_ptr<AudioClip> FromBytes(std::string_view name,
                                              const std::optional<std::string>& bytes) {
    return Decode(name, bytes);
  }

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  // Seconds of sound.
  double Length() const { return length_; }
  // The samples; nullptr for a silent clip.
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  AudioClip(std::string name, Mix_Chunk* chunk, double length);
  static std::shared_ptr<AudioClip> Decode(std::string_view name,
                                           const std::optional<std::string>& bytes);

  std::string name_;
  Mix_Chunk* chunk_ = nullptr;
  double length_ = 0;
};

}  // namespace engine
