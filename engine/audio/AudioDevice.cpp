#include "engine/audio/AudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "SDL.h"

#include "engine/app/Context.h"
#include "engine/log/Log.h"

namespace engine {

// The running app's sound device and the mixer it plays, as a part of its context. SDL's audio
// thread reads the mixer while the device is open; the device closes when the part ends.
struct AudioDeviceState {
  bool tried = false;
  SDL_AudioDeviceID device = 0;
  bool recording = false;
  bool offline = false;
  Mixer mixer;

  ~AudioDeviceState() { Shut(); }
  void Shut() {
    if (device != 0) {
      SDL_CloseAudioDevice(device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = 0;
    tried = false;
    recording = false;
    mixer.StopAll();
  }
};

namespace {

// About 12 ms at 44.1 kHz: a tap is heard with the frame that shows it.
constexpr Uint16 kBufferFrames = 512;

AudioDeviceState& TheState() {
  Context& context = Context::Running();
  return context.Make(context.audio);
}

void MixInto(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(userdata);
  // SDL counts bytes, the mixer frames: with two float channels, 4096 bytes are 512 frames.
  const auto frames = static_cast<size_t>(bytes) / (sizeof(float) * Mixer::kChannels);
  mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

// Holds the mixer for the calling thread while the device is open.
class Locked {
 public:
  // The id is remembered so that the unlock matches the lock. With no device there is no audio
  // thread, and the mixer is used without locking. A temporary Locked() holds the lock to the end
  // of its full expression.
  Locked() : device_(TheState().device) {
    if (device_ != 0)
      SDL_LockAudioDevice(device_);
  }
  ~Locked() {
    if (device_ != 0)
      SDL_UnlockAudioDevice(device_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  Mixer& operator*() const { return TheState().mixer; }
  Mixer* operator->() const { return &TheState().mixer; }

 private:
  SDL_AudioDeviceID device_;
};

// Standard error goes to /dev/null while it lives: the sound libraries under SDL (ALSA, JACK)
// print their own lines when there is no device, and SDL's error text says all we report.
class QuietStderr {
 public:
  QuietStderr() {
    // Flushed on both sides of the switch, so buffered text goes where standard error pointed when
    // it was written. The redirection covers the whole process, other threads included.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved descriptor there would be no way back, so standard error is then left alone.
    if (saved_ >= 0 && null >= 0)
      dup2(null, STDERR_FILENO);
    if (null >= 0)
      close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool AudioDevice::Open() {
  AudioDeviceState& state = TheState();
  if (state.offline)
    return true;
  if (state.tried)
    return state.device != 0;
  state.tried = true;
  std::string why;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      SDL_AudioSpec wanted;
      std::memset(&wanted, 0, sizeof wanted);
      wanted.freq = Mixer::kRate;
      wanted.format = AUDIO_F32SYS;
      wanted.channels = Mixer::kChannels;
      wanted.samples = kBufferFrames;
      wanted.callback = MixInto;
      wanted.userdata = &state.mixer;
      // No changes allowed: SDL converts to what the hardware takes, the mixer keeps one format.
      state.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
      if (state.device == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  if (state.device == 0) {
    Log::Warning("audio: no sound device (" + why + "); the game plays silently");
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  state.recording = driver != nullptr && std::strcmp(driver, "disk") == 0;
  SDL_PauseAudioDevice(state.device, 0);
  return true;
}

void AudioDevice::Close() {
  TheState().Shut();
}

void AudioDevice::Drain(double seconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  // The lock is released when the condition has been evaluated, so the audio thread can mix during
  // the delay. Looping voices are not waited for.
  while (TheState().device != 0 && Locked()->OneShotCount() > 0 && SDL_GetTicks64() < end)
    SDL_Delay(10);
}

bool AudioDevice::IsRecording() {
  return TheState().recording;
}

void AudioDevice::SetOffline(bool offline) {
  AudioDeviceState& state = TheState();
  state.Shut();
  state.offline = offline;
}

void AudioDevice::MixOffline(float* out, size_t frames) {
  if (TheState().offline)
    TheState().mixer.Mix(out, frames);
  else
    std::fill(out, out + frames * Mixer::kChannels, 0.0f);
}

uint64_t AudioDevice::Play(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                           AudioGroup group) {
  // Open comes before Locked, which reads the device id when it is made.
  if (samples == nullptr || !Open())
    return 0;
  return Locked()->Play(std::move(samples), loop, volume, group);
}

void AudioDevice::Stop(uint64_t ticket) {
  // A ticket whose sound has already ended matches no voice, so stopping it changes nothing.
  if (ticket != 0)
    Locked()->Stop(ticket);
}

void AudioDevice::SetVolume(uint64_t ticket, float volume) {
  if (ticket != 0)
    Locked()->SetVolume(ticket, volume);
}

void AudioDevice::SetGroupVolume(AudioGroup group, float volume) {
  Locked()->SetGroupVolume(group, volume);
}

float AudioDevice::GroupVolume(AudioGroup group) {
  return Locked()->GroupVolume(group);
}

void AudioDevice::SetMuted(bool muted) {
  Locked()->SetMuted(muted);
}

bool AudioDevice::Muted() {
  return Locked()->Muted();
}

}  // namespace engine
