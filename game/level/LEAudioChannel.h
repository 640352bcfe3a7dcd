#pragma once
// One of the runner's audio sources (ambience, music, heartbeat, voice): the clip,
// volume, pitch, loop and playing state. A non-looping clip of known length stops by
// itself once played through (Advance, unscaled time); a clip of unknown length
// (0) plays until stopped.
#include <string>

namespace ug {

struct LEAudioClip {
  std::string key;
  std::string path;  // from the audio catalogue
  float length = 0;  // seconds; 0 when unknown
};

class LEAudioChannel {
 public:
  LEAudioClip clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool ignoreListenerPause = false;

  void Play();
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

 private:
  bool playing_ = false;
  float time_ = 0;
  int plays_ = 0;
};

}  // namespace ug
