/*
 * Plays the level's sound on four channels and moves their volumes over time. Init must give the
 * channels their library and empty the clip list before clips are loaded; PlayTrack then names a
 * clip by its index in that list. PlayTrack, StopTrack and StartHeartbeat mostly set modes and
 * timers, and Step does the gradual work: it moves the fades, stops or starts clips at the turning
 * points and advances the channels last.
 */
#include "game/level/LELevelAudio.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/audio/GameAudio.h"
#include "game/data/GDAssetCatalogue.h"

namespace ug {

LELevelAudio::LELevelAudio() {
  heartbeat_.loop = true;
  heartbeat_.clip.key = "HeartBeat";
  ambient_.loop = true;
  music_.loop = true;
}

void LELevelAudio::AttachOutputs(engine::GameObject& owner) {
  for (LEAudioChannel* source : {&ambient_, &music_, &heartbeat_, &voice_}) source->ignoreListenerPause = true;
  // The four outputs are attached together, so the music one stands for all and a second call ends
  // here.
  if (music_.output) return;
  ambient_.AttachOutput(owner, "AudioAmbient", "Ambient");
  music_.AttachOutput(owner, "AudioMusic", "MusicMix");
  heartbeat_.AttachOutput(owner, "AudioHeartBeat", "SFXMix");
  voice_.AttachOutput(owner, "AudioVO", "VO");
}

void LELevelAudio::Init(GameAudio& library, const std::string& languageDirectoryPrefix) {
  for (LEAudioChannel* source : {&ambient_, &music_, &heartbeat_, &voice_}) source->library = &library;
  directoryPrefixVO_ = "Audio/" + languageDirectoryPrefix + "/";
  directoryPrefixMusic_ = "Audio/";
  // Indexes into the old list are void from here on; the next clip loaded gets index 0.
  clips_.clear();
  // Every sound effect and the heartbeat read now, not at their first use in play.
  library.PreloadSounds();
  heartbeat_.ClipLength(heartbeat_.clip);
}

void LELevelAudio::Step(float fixedDt, float unscaledDt) {
  // Fades move one fixed step per call, so their length depends on the number of calls: with a
  // step of 0.02, one half takes about 50.
  if (ambientFade_.mode != AudioFadeMode::Nothing) StepFade(ambient_, ambientFade_, fixedDt);
  if (musicFade_.mode != AudioFadeMode::Nothing) StepFade(music_, musicFade_, fixedDt);
  if (enableHeartbeat_) StepHeartbeat(unscaledDt);
  for (LEAudioChannel* source : {&ambient_, &music_, &heartbeat_, &voice_}) source->Advance(unscaledDt);
}

// ---------------------------------------------------------------- clips

void LELevelAudio::LoadClip(const GDAssetAudio* catalogue, const std::string& key) {
  const std::string* path = catalogue ? catalogue->GetAsset(key) : nullptr;
  if (!path) {
    engine::LogWarning("LEManager: audio key not in the catalogue: " + key);
    // No empty entry is left behind, so the next clip loaded gets the index this one would have
    // had.
    return;
  }
  clips_.push_back(LEAudioClip{key, *path, 0});
  // The clip read now and room made for it on the tracks, so playing it allocates nothing.
  music_.ClipLength(clips_.back());
  ambient_.MakeRoomFor(clips_.back());
  music_.MakeRoomFor(clips_.back());
}

// ---------------------------------------------------------------- tracks

LEAudioChannel* LELevelAudio::Track(int trackId) {
  if (trackId == AmbientTrack) return &ambient_;
  if (trackId == MusicTrack) return &music_;
  return nullptr;
}

LELevelAudio::Fade* LELevelAudio::FadeOf(int trackId) {
  if (trackId == AmbientTrack) return &ambientFade_;
  if (trackId == MusicTrack) return &musicFade_;
  return nullptr;
}

AudioFadeMode LELevelAudio::FadeMode(int trackId) const {
  if (trackId == AmbientTrack) return ambientFade_.mode;
  if (trackId == MusicTrack) return musicFade_.mode;
  return AudioFadeMode::Nothing;
}

// Only prepares the fade; StepFade stops the old clip and starts the new one. A track that is
// playing begins at -1 to fall silent first, an idle one at 0. The index is checked when the clip
// is due to start, not here.
void LELevelAudio::PlayTrack(int trackId, int clipIdx) {
  LEAudioChannel* source = Track(trackId);
  Fade* fade = FadeOf(trackId);
  if (!source || !fade) return;
  if (source->IsPlaying()) {
    fade->mode = AudioFadeMode::FadeDownThenUp;
    fade->timer = -1;
  } else {
    fade->mode = AudioFadeMode::FadeUp;
    fade->timer = 0;
  }
  fade->nextClip = clipIdx;
}

void LELevelAudio::StopTrack(int trackId) {
  LEAudioChannel* source = Track(trackId);
  Fade* fade = FadeOf(trackId);
  if (!source || !fade) return;
  if (source->IsPlaying()) {
    fade->mode = AudioFadeMode::FadeDown;
    fade->timer = -1;
  } else {
    // This also cancels a fade-up that PlayTrack prepared but whose clip has not begun.
    fade->mode = AudioFadeMode::Nothing;
  }
}

bool LELevelAudio::IsTrackPlaying(int trackId) const {
  if (trackId == AmbientTrack) return ambient_.IsPlaying();
  if (trackId == MusicTrack) return music_.IsPlaying();
  return false;
}

// The volume follows the timer squared: from -1 it falls to silence at 0, from 0 it
// rises to full at 1.
void LELevelAudio::StepFade(LEAudioChannel& source, Fade& fade, float fixedDt) {
  // The old value is kept because the timer may step over zero without ever equalling it. On the
  // way down, a timer of -0.5 gives a volume of 0.25.
  const float before = fade.timer;
  fade.timer += fixedDt;
  source.volume = std::clamp(fade.timer * fade.timer, 0.0f, 1.0f);
  const bool crossedZero = before < 0 && fade.timer >= 0;
  switch (fade.mode) {
    case AudioFadeMode::FadeDown:
      if (crossedZero) {
        source.Stop();
        fade.mode = AudioFadeMode::Nothing;
      }
      break;
    case AudioFadeMode::FadeDownThenUp:
      if (crossedZero) {
        source.Stop();
        // Drops the overshoot so the rise starts from silence. The next clip starts in the
        // following step, through the FadeUp case.
        fade.timer = 0;
        fade.mode = AudioFadeMode::FadeUp;
      }
      break;
    case AudioFadeMode::FadeUp:
      // An index outside clips_ starts nothing, yet the timer still runs to 1 and ends the fade.
      if (!source.IsPlaying() && fade.nextClip >= 0 && fade.nextClip < static_cast<int>(clips_.size()))
        source.PlayClip(clips_[static_cast<size_t>(fade.nextClip)]);
      if (fade.timer >= 1) fade.mode = AudioFadeMode::Nothing;
      break;
    case AudioFadeMode::Nothing:
      break;
  }
}

// ---------------------------------------------------------------- heartbeat

void LELevelAudio::StartHeartbeat(float duration, float volScale, float pitch) {
  fadeDurationHeartbeat_ = duration;
  volumeScaleHeartbeat_ = volScale;
  heartbeat_.pitch = pitch;
  // A heartbeat already on takes the new duration, scale and pitch but keeps its timer, so it does
  // not fade in again.
  if (enableHeartbeat_) return;
  fadeTimerHeartbeat_ = 0;
  heartbeat_.volume = 0;
  heartbeat_.Play();
  enableHeartbeat_ = true;
}

void LELevelAudio::StepHeartbeat(float unscaledDt) {
  fadeTimerHeartbeat_ += unscaledDt;
  const float t = fadeTimerHeartbeat_;
  if (t < 1) {
    // Reaches full scale after half a second; t = 0.25 gives half of it. Between 1 and the
    // duration neither branch runs and the volume holds.
    heartbeat_.volume = std::clamp(2 * t, 0.0f, 1.0f) * volumeScaleHeartbeat_;
  } else if (t > fadeDurationHeartbeat_) {
    // With a duration of 5, t = 7 gives 1 - 2/4 = 0.5 of the scale, and t = 9 gives 0, which ends
    // the heartbeat.
    const float v = std::clamp(1 - (t - fadeDurationHeartbeat_) / 4, 0.0f, 1.0f) * volumeScaleHeartbeat_;
    heartbeat_.volume = v;
    if (v <= 0) {
      heartbeat_.Stop();
      enableHeartbeat_ = false;
      fadeDurationHeartbeat_ = 0;
    }
  }
}

// ---------------------------------------------------------------- voice

void LELevelAudio::PlayVO(const LEAudioClip& clip, bool isPausedVO) {
  voice_.ignoreListenerPause = isPausedVO || voice_.ignoreListenerPause;
  voice_.PlayClip(clip);
}

void LELevelAudio::StopVO() {
  if (voice_.IsPlaying()) voice_.Stop();
}

}  // namespace ug
