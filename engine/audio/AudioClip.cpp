/*
 * Makes clips from WAV bytes, whether read at once, on a later frame or elsewhere. All three ways
 * meet in FromBytes, which decodes the bytes through SDL into 16-bit samples at the mixer's rate.
 * The finished samples are shared and constant, so a clip and the mixer's voices can hold the same
 * data. Failure at any step gives a null clip, with the reason logged once.
 */
#include "engine/audio/AudioClip.h"

#include <climits>
#include <cstring>

#include "SDL.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// The samples of a WAV file at the mixer's rate as 16-bit mono or stereo; nothing, with `why`
// set, when the bytes are no WAV SDL can read. A file already in that form is copied once,
// without a conversion buffer.
std::optional<AudioSamples> DecodeWav(const std::string& bytes, std::string& why) {
  // SDL takes the size as an int, so a larger count could not be passed on.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    why = "too large";
    return std::nullopt;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close `source`, on failure too; after success only `buffer` is left to free.
  if (source == nullptr || SDL_LoadWAV_RW(source, 1, &spec, &buffer, &length) == nullptr) {
    why = SDL_GetError();
    return std::nullopt;
  }
  AudioSamples samples;
  // Mono stays mono and everything else becomes stereo: six channels are mixed down to two.
  samples.channels = spec.channels == 1 ? 1 : 2;
  SDL_AudioCVT cvt;
  // A negative result means SDL has no such conversion. The length bound keeps the work size,
  // length times len_mult, within an int: with a len_mult of 4, at most INT_MAX / 4 bytes.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(samples.channels), Mixer::kRate) < 0 ||
      length > static_cast<Uint32>(INT_MAX / (cvt.len_mult > 0 ? cvt.len_mult : 1))) {
    why = SDL_GetError();
    SDL_FreeWAV(buffer);
    return std::nullopt;
  }
  if (cvt.needed == 0) {
    samples.data.resize(length / sizeof(int16_t));
    std::memcpy(samples.data.data(), buffer, samples.data.size() * sizeof(int16_t));
    SDL_FreeWAV(buffer);
  } else {
    // SDL converts in place and the data can grow on the way, so the buffer has len_mult times the
    // input's size. Afterwards len_cvt tells how many of its bytes are the result.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      why = SDL_GetError();
      return std::nullopt;
    }
    samples.data.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
    std::memcpy(samples.data.data(), work.data(), samples.data.size() * sizeof(int16_t));
  }
  // Leaves exactly Frames() times channels samples, as the mixer reads whole frames.
  samples.data.resize(samples.Frames() * static_cast<size_t>(samples.channels));
  return samples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
  return FromBytes(name, Assets::LoadText(name));
}

void AudioClip::LoadAsync(std::string_view name, LoadCallback done) {
  // The lambda owns a copy of the name, because the caller's view may be gone by the frame that
  // completes it. Without a callback the bytes are not decoded.
  Assets::LoadTextAsync(
      name, [name = std::string(name), done = std::move(done)](std::optional<std::string> bytes) {
        if (done)
          done(FromBytes(name, bytes));
      });
}

// The length is taken from the member, as the parameter has been moved from by then; samples_ must
// therefore stay declared before length_. Samples must not be null. Half of kRate in frames gives
// 0.5 seconds.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioSamples> samples)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      length_(static_cast<double>(samples_->Frames()) / Mixer::kRate) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view name,
                                                const std::optional<std::string>& bytes) {
  if (!bytes)
    return nullptr;  // Assets has said why
  const std::string clipName(name);
  std::string why;
  std::optional<AudioSamples> samples = DecodeWav(*bytes, why);
  if (!samples) {
    Log::Error("audio: cannot decode clip \"" + clipName + "\": " + why);
    return nullptr;
  }
  // make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<AudioClip>(
      new AudioClip(clipName, std::make_shared<const AudioSamples>(std::move(*samples))));
}

}  // namespace engine
