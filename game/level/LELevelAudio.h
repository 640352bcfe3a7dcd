#pragma once
// The level's own audio: the ambience and music tracks with their fades, the
// heartbeat after a trunk hit, the voice channel and the clips the level's audio
// events load. The runner owns one (LEManager::Audio()) and steps it every frame;
// events reach it through the runner's LoadAudio, PlayTrack, StopTrack, ... calls.
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LEAudioChannel.h"

namespace engine {
class GameObject;
}

namespace ug {

class GDAssetAudio;
class GameAudio;

enum class AudioFadeMode : int32_t { Nothing = 0, FadeDown = 1, FadeUp = 2, FadeDownThenUp = 3 };

class LELevelAudio {
 public:
  // Track ids of the audio events.
  static constexpr int AmbientTrack = 0;
  static constexpr int MusicTrack = 1;

  LELevelAudio();

  // Gives the four channels sources on children of `owner` (once); they keep playing
  // while the game is paused.
  void AttachOutputs(engine::GameObject& owner);
  // The level's set-up: the clip library the channels play from (the host's; it
  // outlives the level), the voice folder of the language, no clips loaded yet.
  void Init(GameAudio& library, const std::string& languageDirectoryPrefix);
  // One frame: the track fades (fixed step), the heartbeat and every channel's play
  // head (unscaled time).
  void Step(float fixedDt, float unscaledDt);

  // ---- clips ----
  // Adds the clip the catalogue names for the key; a key it lacks adds nothing (logged).
  void LoadClip(const GDAssetAudio* catalogue, const std::string& key);
  void AddClip(const LEAudioClip& clip) { clips_.push_back(clip); }
  const std::vector<LEAudioClip>& Clips() const { return clips_; }
  const std::string& VODirectory() const { return directoryPrefixVO_; }
  const std::string& MusicDirectory() const { return directoryPrefixMusic_; }

  // ---- tracks (ambience 0, music 1; other ids are ignored) ----
  // Fades the clip of that index in, after fading out what the track plays.
  void PlayTrack(int trackId, int clipIdx);
  void StopTrack(int trackId);
  bool IsTrackPlaying(int trackId) const;
  LEAudioChannel* Track(int trackId);
  AudioFadeMode FadeMode(int trackId) const;

  // ---- heartbeat ----
  // Fades the heartbeat in (or, when it beats already, makes it last `duration`
  // seconds from its start before fading out over four).
  void StartHeartbeat(float duration, float volScale, float pitch);
  bool IsHeartbeatOn() const { return enableHeartbeat_; }

  // ---- voice ----
  void PlayVO(const LEAudioClip& clip, bool isPausedVO);
  void StopVO();
  bool IsVOPlaying() const { return voice_.IsPlaying(); }
  // The voice channel, which dialogues and cutscenes play their lines on.
  LEAudioChannel& Voice() { return voice_; }

  // ---- crowd steps ----
  // A crowd scuttles, it does not roar: whether a creature's step sound may play at
  // `now` (level time), at most one every `spacing` seconds over the whole level.
  bool TakeCrowdStep(double now, double spacing) {
    if (now >= nextCrowdStep_ || now + 1.0 < nextCrowdStep_) {
      nextCrowdStep_ = now + spacing;
      return true;
    }
    return false;
  }

  const LEAudioChannel& Ambient() const { return ambient_; }
  const LEAudioChannel& Music() const { return music_; }
  const LEAudioChannel& Heartbeat() const { return heartbeat_; }

 private:
  double nextCrowdStep_ = 0;
  struct Fade {
    AudioFadeMode mode = AudioFadeMode::Nothing;
    float timer = 0;
    int nextClip = 0;
  };
  Fade* FadeOf(int trackId);
  void StepFade(LEAudioChannel& source, Fade& fade, float fixedDt);
  void StepHeartbeat(float unscaledDt);

  LEAudioChannel ambient_, music_, heartbeat_, voice_;
  Fade ambientFade_, musicFade_;
  bool enableHeartbeat_ = false;
  float fadeTimerHeartbeat_ = 0, fadeDurationHeartbeat_ = 0, volumeScaleHeartbeat_ = 1;
  std::string directoryPrefixVO_;
  std::string directoryPrefixMusic_;
  std::vector<LEAudioClip> clips_;
};

}  // namespace ug
