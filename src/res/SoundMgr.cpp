/*
 * Plays music on one looping source and effects on a growing list of one-shot sources, all of them
 * components of the manager's node. Init creates the music source and the first effect player, so
 * it has to run before playback. ResourceMgr turns names into clips, through its asynchronous load
 * for music and at once for effects, and the overloads taking a clip do the playing. Sources are
 * held by handle, and one that yields null is passed over.
 */
#include "res/SoundMgr.h"

#include "res/ResourceMgr.h"

void SoundMgr::Init() {
  engine::AudioSource* bgm = GetNode().AddComponent<engine::AudioSource>();
  bgm->SetLoop(true);
  bgm->SetGroup(engine::AudioGroup::Music);
  bgm->SetPlayOnEnable(true);
  bgmAudioSource = bgm;
  SetBGVolume(defaultBgVolume);
  AddEffectPlayer();
  // Comes after AddEffectPlayer because it reaches only the players already in the list.
  SetEffectVolume(defaultVolume);
}

float SoundMgr::BGVolume() const {
  const engine::AudioSource* bgm = bgmAudioSource.Get();
  return bgm != nullptr ? bgm->Volume() : 0.0f;
}

void SoundMgr::SetBGVolume(float value) {
  if (engine::AudioSource* bgm = bgmAudioSource.Get())
    bgm->SetVolume(value);
}

float SoundMgr::EffectVolume() const {
  const engine::AudioSource* first =
      effectAudioSourceList.empty() ? nullptr : effectAudioSourceList.front().Get();
  // With no player to ask, the default stands in for the current volume.
  return first != nullptr ? first->Volume() : defaultVolume;
}

void SoundMgr::SetEffectVolume(float value) {
  for (const auto& player : effectAudioSourceList) {
    if (engine::AudioSource* source = player.Get())
      source->SetVolume(value);
  }
}

void SoundMgr::PlayBg(std::string_view name) {
  // The load may complete in a later frame, so the callback carries a handle and checks it instead
  // of keeping a bare this.
  engine::Handle<SoundMgr> self(this);
  ResourceMgr::Instance().Load(name, AssetType::AudioClip,
                               [self](const std::shared_ptr<Asset>& asset) {
                                 // A missing asset or one of another kind casts to null, and the
                                 // current track then plays on.
                                 const auto clip = std::dynamic_pointer_cast<AudioClipAsset>(asset);
                                 if (SoundMgr* mgr = self.Get(); mgr != nullptr && clip != nullptr)
                                   mgr->PlayBg(clip->clip);
                               });
}

void SoundMgr::PlayBg(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* bgm = bgmAudioSource.Get();
  if (clip == nullptr || bgm == nullptr)
    return;
  bgm->SetClip(clip);
  bgm->Play();
}

void SoundMgr::StopBg() {
  if (engine::AudioSource* bgm = bgmAudioSource.Get()) {
    bgm->SetClip(nullptr);
    bgm->Stop();
  }
}

void SoundMgr::PlayEffect(std::string_view name) {
  const auto clip = ResourceMgr::Instance().Load<AudioClipAsset>(name);
  if (clip != nullptr)
    PlayEffect(clip->clip);
}

void SoundMgr::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
  if (clip == nullptr)
    return;
  engine::AudioSource* player = GetUnuse();
  if (player == nullptr) {
    // Read before the new player joins the list, since in an empty list it would itself be the
    // first one asked. If the first player is at 0.2, the added one also starts at 0.2.
    const float volume = EffectVolume();
    player = &AddEffectPlayer();
    player->SetVolume(volume);
  }
  player->SetClip(clip);
  player->Play();
}

void SoundMgr::StopEffect() {
  for (const auto& player : effectAudioSourceList) {
    if (engine::AudioSource* source = player.Get()) {
      source->SetClip(nullptr);
      source->Stop();
    }
  }
}

engine::AudioSource* SoundMgr::GetUnuse() const {
  for (const auto& player : effectAudioSourceList) {
    engine::AudioSource* source = player.Get();
    // A player counts as free as soon as its clip has ended; nothing has to hand it back.
    if (source != nullptr && !source->IsPlaying())
      return source;
  }
  return nullptr;
}

engine::AudioSource& SoundMgr::AddEffectPlayer() {
  engine::AudioSource* player = GetNode().AddComponent<engine::AudioSource>();
  player->SetLoop(false);
  player->SetPlayOnEnable(false);
  effectAudioSourceList.emplace_back(player);
  // The reference is to the component, not to the list's element, so it stays good when the list
  // grows.
  return *player;
}
