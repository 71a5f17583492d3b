/*
 * Plays one clip at a time for a node and answers whether it is still sounding. Play takes a
 * ticket from the audio device, and Stop and SetVolume act on the sound through it. The end of a
 * clip is judged by the app's unscaled clock, not by asking the mixer, so a ticket may outlive its
 * sound. While ticket_ is not 0 there is a clip: Play needs one, and SetClip stops the sound
 * before changing it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/object/Node.h"
#include "engine/template/ComponentRegistry.h"

namespace engine {

AudioSource::~AudioSource() {
  Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again lets its sound go on.
  if (clip != clip_)
    Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN is caught first, because clamp would let it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  AudioDevice::SetVolume(ticket_, volume_);
}

void AudioSource::Play() {
  // Comes before the checks, so a Play that is refused still silences the earlier sound.
  Stop();
  if (!clip_)
    return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("audio: \"" + GetNode().Name() + "\" cannot play while inactive or disabled");
    return;
  }
  ticket_ = AudioDevice::Play(clip_->Samples(), loop_, volume_, group_);
  // Kept apart from loop_, which SetLoop may change while this sound goes on as it was started.
  looping_ = loop_;
  startedAt_ = Time::UnscaledTime();
  // A frame when the sound ends, so whoever asks IsPlaying sees it stop in an idle window.
  if (App* app = App::Current(); app != nullptr && !looping_ && ticket_ != 0)
    app->RequestFrameAfter(clip_->Length());
}

void AudioSource::Stop() {
  AudioDevice::Stop(ticket_);
  ticket_ = 0;
}

bool AudioSource::IsPlaying() const {
  if (ticket_ == 0)
    return false;
  // A clip of 1.5 seconds started at 10 plays until just before 11.5. A ticket of 0, as when no
  // device opened, counts as not playing.
  return looping_ || Time::UnscaledTime() - startedAt_ < clip_->Length();
}

void AudioSource::Describe(ComponentFacts& facts) const {
  if (IsPlaying())
    facts.sound = clip_->Name();
}

// Becoming active again starts the clip from its beginning, as OnDisable dropped the sound and no
// position is kept.
void AudioSource::OnEnable() {
  if (playOnEnable_)
    Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void RegisterAudioComponents() {
  // Each custom setter returns an error text, empty when the value was taken.
  ComponentRegistry::Instance()
      .Register<AudioSource>("AudioSource")
      .Field("clip",
             [](AudioSource& source, const nlohmann::json& value, TemplateContext&) {
               if (!value.is_string())
                 return std::string("expects an asset name");
               // A missing clip is logged by the load and leaves the source silent.
               source.SetClip(AudioClip::Load(value.get<std::string>()));
               return std::string();
             })
      .Field("loop", &AudioSource::loop_)
      .Field("volume",
             [](AudioSource& source, const nlohmann::json& value, TemplateContext& context) {
               float volume = 1.0f;
               std::string error = ReadFieldValue(value, volume, context);
               // Goes through SetVolume so that template values are clamped too; a value that
               // cannot be read leaves the volume unchanged.
               if (error.empty())
                 source.SetVolume(volume);
               return error;
             })
      .Field("group",
             [](AudioSource& source, const nlohmann::json& value, TemplateContext&) {
               // The match is exact: "Music" is an error, and the group stays as it was.
               if (value == "effects")
                 source.SetGroup(AudioGroup::Effects);
               else if (value == "music")
                 source.SetGroup(AudioGroup::Music);
               else
                 return std::string("expects \"effects\" or \"music\"");
               return std::string();
             })
      .Field("playOnEnable", &AudioSource::playOnEnable_);
}

}  // namespace engine
