/*
 * Keeps its own play head beside an optional engine source. Play resolves the clip, rewinds the
 * head and starts the source, while Advance pushes the current settings to the source and moves
 * the head. The head, not the source, decides when a clip has ended, so a channel without a source
 * keeps the same timing.
 */
#include "game/level/LEAudioChannel.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/audio/GameAudio.h"

namespace ug {

namespace {

std::shared_ptr<const engine::AudioClip> Resolve(GameAudio* library, const LEAudioClip& c) {
  if (!library) return nullptr;
  // A path that yields no clip still falls back to the key.
  if (!c.path.empty()) {
    if (auto clip = library->ClipAtPath(c.path)) return clip;
  }
  return c.key.empty() ? nullptr : library->Clip(c.key);
}

}  // namespace

float LEAudioChannel::ClipLength(const LEAudioClip& c) const {
  auto clip = Resolve(library, c);
  return clip ? clip->length() : 0.0f;
}

void LEAudioChannel::AttachOutput(engine::GameObject& owner, const std::string& name, const std::string& mixerGroup) {
  engine::GameObject* go = engine::GameObject::Create(name, &owner.transform());
  output = go->AddComponent<engine::AudioSource>();
  if (engine::AudioMixer* mixer = engine::AudioEngine::Current().mixer())
    output->outputAudioMixerGroup = mixer->FindGroup(mixerGroup);
}

void LEAudioChannel::SyncOutput() {
  if (!output) return;
  output->SetVolume(volume);
  output->SetPitch(pitch);
  output->loop = loop;
  output->ignoreListenerPause = ignoreListenerPause;
}

void LEAudioChannel::Play() {
  playing_ = true;
  time_ = 0;
  ++plays_;
  auto real = Resolve(library, clip);
  // A length already set is kept; only an unknown one is filled in, on the channel's own copy.
  if (real && clip.length <= 0) clip.length = real->length();
  if (output) {
    SyncOutput();
    output->SetClip(real);
    if (real) output->Play();
  }
}

void LEAudioChannel::Stop() {
  playing_ = false;
  time_ = 0;
  if (output) output->Stop();
}

void LEAudioChannel::Advance(float seconds) {
  SyncOutput();
  if (!playing_) return;
  time_ += seconds * pitch;
  if (clip.length <= 0) return;
  // With length 2, a head at 2.3 wraps to 0.3 when looping; otherwise playback ends and it returns
  // to 0.
  if (loop) {
    while (time_ >= clip.length) time_ -= clip.length;
  } else if (time_ >= clip.length) {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace ug
