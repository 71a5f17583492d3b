#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
// A ticket is a sequence number above the channel bits.
constexpr int kChannelBits = 12;
constexpr uint64_t kChannelMask = (uint64_t{1} << kChannelBits) - 1;

struct State {
  bool tried = false;
  bool open = false;
  double bytesPerSecond = 0;
  std::vector<uint64_t> owners;  // the ticket that last started each channel
  uint64_t nextSequence = 1;

  ~State() { Shut(); }
  void Shut() {
    if (open) {
      Mix_HaltChannel(-1);
      Mix_CloseAudio();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    tried = false;
    open = false;
    bytesPerSecond = 0;
    owners.clear();
  }
};

State& TheState() {
  static State state;
  return state;
}

int ChannelOf(uint64_t ticket) {
  return static_cast<int>(ticket & kChannelMask);
}

// Whether the sound of `ticket` still holds its channel.
bool Owns(const State& state, uint64_t ticket) {
  const auto channel = static_cast<size_t>(ChannelOf(ticket));
  return ticket != 0 && state.open && channel < state.owners.size() &&
         state.owners[channel] == ticket;
}

int Volume(float volume) {
  const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

// A channel the mixer is not playing on, growing the channel count when all are busy; -1 when
// the count is at its limit.
int FreeChannel(State& state) {
  int channel = Mix_GroupAvailable(-1);
  const int count = static_cast<int>(state.owners.size());
  if (channel < 0 && count < kMaxChannels) {
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    state.owners.resize(static_cast<size_t>(grown), 0);
    channel = Mix_GroupAvailable(-1);
  }
  return channel;
}

}  // namespace

bool AudioDevice::Open() {
  State& state = TheState();
  if (state.tried)
    return state.open;
  state.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); sounds are silent");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                 "); sounds are silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  state.bytesPerSecond = static_cast<double>(frequency) * channels * SDL_AUDIO_BITSIZE(format) / 8;
  state.owners.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  state.open = true;
  return true;
}

void AudioDevice::Close() {
  TheState().Shut();
}

double AudioDevice::BytesPerSecond() {
  return TheState().bytesPerSecond;
}

uint64_t AudioDevice::Play(Mix_Chunk& chunk, bool loop, float volume) {
  if (!Open())
    return 0;
  State& state = TheState();
  const int channel = FreeChannel(state);
  if (channel < 0) {
    Log::Warning("audio: all " + std::to_string(kMaxChannels) +
                 " channels busy; a sound is dropped");
    return 0;
  }
  Mix_Volume(channel, Volume(volume));
  if (Mix_PlayChannel(channel, &chunk, loop ? -1 : 0) < 0) {
    Log::Warning(std::string("audio: cannot play a sound: ") + Mix_GetError());
    return 0;
  }
  const uint64_t ticket = (state.nextSequence++ << kChannelBits) | static_cast<uint64_t>(channel);
  state.owners[static_cast<size_t>(channel)] = ticket;
  return ticket;
}

void AudioDevice::Stop(uint64_t ticket) {
  if (Owns(TheState(), ticket))
    Mix_HaltChannel(ChannelOf(ticket));
}

void AudioDevice::SetVolume(uint64_t ticket, float volume) {
  if (Owns(TheState(), ticket))
    Mix_Volume(ChannelOf(ticket), Volume(volume));
}

}  // namespace engine
