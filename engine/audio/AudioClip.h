#pragma once
// A sound decoded to PCM: 32-bit float frames, interleaved, one or two channels.
// Loaders survive any input: a clear log line and null instead of a clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // The format and length of a clip whose samples were not decoded: it plays as silence.
  AudioClip(std::string name, int sampleRate, int channels, int64_t frames);

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }
  int channels() const { return channels_; }
  int64_t samples() const { return frames_; }  // frames (one value per channel each)
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }
  const std::vector<float>& data() const { return data_; }
  // False for a clip read for its length only (see LoadWav).
  bool hasSamples() const { return frames_ == 0 || !data_.empty(); }
  // The value of one channel at a frame (0 outside the clip); mono clips give the same
  // value for both channels.
  float Sample(int64_t frame, int channel) const;

  // RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; extra channels
  // beyond two are dropped. Without `samples` only the format and length are read (for
  // runs that play no sound, where a clip's length still times the game).
  static std::shared_ptr<const AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string name,
                                                  bool samples = true);
  static std::shared_ptr<const AudioClip> LoadOgg(std::span<const uint8_t> bytes, std::string name);
  // By file extension (.wav, .ogg); `samples` as for LoadWav (Ogg is always decoded).
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& path, bool samples = true);
  // Silence of the given length (the placeholder for a missing voice).
  static std::shared_ptr<const AudioClip> Silent(std::string name, float seconds, int sampleRate = 22050);
  // 16-bit PCM WAV bytes of the clip (for tools and tests).
  std::vector<uint8_t> EncodeWav16() const;

 private:
  // LoadWav over `head`, the first bytes of a file of `fileSize` bytes. With `needMore`
  // given, a head that ends before the chunk headers and the format do sets it and
  // gives null. Decoding `samples` needs the whole file.
  static std::shared_ptr<const AudioClip> ParseWav(std::span<const uint8_t> head, size_t fileSize,
                                                   std::string name, bool samples, bool* needMore);

  std::string name_;
  int sampleRate_;
  int channels_;
  int64_t frames_;
  std::vector<float> data_;
};

}  // namespace engine
