#pragma once
// One of the runner's audio sources (ambience, music, heartbeat, voice): the clip,
// volume, pitch, loop and playing state. A non-looping clip of known length stops by
// itself once played through (Advance, unscaled time); a clip of unknown length
// (0) plays until stopped. Playing looks the clip up in the channel's clip library (by
// path, else by catalogue key) and takes its real length; with an output source
// attached the clip is heard there.
#include <string>

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace ug {

class GameAudio;

struct LEAudioClip {
  std::string key;
  std::string path;  // from the audio catalogue, or the file of a voice clip
  float length = 0;  // seconds; 0 when unknown
};

class LEAudioChannel {
 public:
  LEAudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool ignoreListenerPause = false;
  engine::AudioSource* output = nullptr;  // not owned
  GameAudio* library = nullptr;           // where its clips are looked up (not owned); null: none found

  // Gives the channel a source of its own on a child of `owner`, routed to the mixer
  // group of that name when the current audio engine has a mixer with it.
  void AttachOutput(engine::GameObject& owner, const std::string& name, const std::string& mixerGroup);

  void Play();
  // Room for `c`'s key and path, so playing it later copies them without allocating
  // (asked at level load for the clips the level will play).
  void MakeRoomFor(const LEAudioClip& c) {
    clip.key.reserve(c.key.size());
    clip.path.reserve(c.path.size());
  }
  void PlayClip(const LEAudioClip& c) {
    clip = c;
    Play();
  }
  void Stop();
  bool IsPlaying() const { return playing_; }
  float PlayTime() const { return time_; }
  int PlayCount() const { return plays_; }
  // Moves the play head; a finished non-looping clip stops.
  void Advance(float seconds);

  // The length of the clip a path or key names in the channel's library (0 when there
  // is none).
  float ClipLength(const LEAudioClip& c) const;

 private:
  void SyncOutput();
  bool playing_ = false;
  float time_ = 0;
  int plays_ = 0;
};

}  // namespace ug
