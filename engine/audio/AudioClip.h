#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Mixer.h"

namespace engine {

// A decoded WAV sound from the assets, held in the mixer's format (Mixer.h) whether or not a
// device is open, so its length is known either way.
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
                                              const std::optional<std::string>& bytes);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  // Seconds of sound.
  double Length() const { return length_; }
  const std::shared_ptr<const AudioSamples>& Samples() const { return samples_; }

 private:
  AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples);

  std::string name_;
  std::shared_ptr<const AudioSamples> samples_;
  double length_ = 0;
};

}  // namespace engine
