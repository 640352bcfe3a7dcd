#include "game/level/LEAudioChannel.h"

namespace ug {

void LEAudioChannel::Play() {
  playing_ = true;
  time_ = 0;
  ++plays_;
}

void LEAudioChannel::Stop() {
  playing_ = false;
  time_ = 0;
}

void LEAudioChannel::Advance(float seconds) {
  if (!playing_) return;
  time_ += seconds * pitch;
  if (clip.length <= 0) return;
  if (loop) {
    while (time_ >= clip.length) time_ -= clip.length;
  } else if (time_ >= clip.length) {
    playing_ = false;
    time_ = 0;
  }
}

}  // namespace ug
