/*
 * Reads WAV and Ogg Vorbis bytes into clips of interleaved floats, makes silent clips, and writes
 * a clip back as 16-bit WAV. LoadFile picks the decoder by extension; for a WAV wanted without
 * samples it first tries ParseWav on the head of the file and goes on to the whole file only when
 * that asks for more. LoadWav uses the same ParseWav, which lets WalkWav find the chunks, then
 * checks the format and converts the samples. Input that is refused is logged through Fail and
 * gives null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

constexpr int kMaxChannels = 2;

// Joining single bytes reads little-endian fields the same way on every host and at odd addresses.
// The top byte is widened to unsigned first, since 128 or more shifted by 24 bits does not fit an
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
// A chunk's four-letter name.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

std::shared_ptr<const AudioClip> Fail(const std::string& name, const std::string& why) {
  LogError("Audio clip '" + name + "' could not be read: " + why);
  return nullptr;
}

}  // namespace

// Members are initialised in the order the class declares them, so frames_ is counted from
// `samples` before data_ moves it away. Declaring data_ ahead of frames_ would leave the count at
// zero.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      frames_(static_cast<int64_t>(samples.size()) / std::clamp(channels, 1, kMaxChannels)),
      data_(std::move(samples)) {
  // Cuts off an incomplete last frame: 7 values in stereo make 3 frames, and 6 values stay.
  data_.resize(static_cast<size_t>(frames_ * channels_));
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, int64_t frames)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      frames_(std::max<int64_t>(frames, 0)) {}

float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || data_.empty()) return 0.0f;
  int c = channels_ == 1 ? 0 : std::min(channel, channels_ - 1);
  return data_[static_cast<size_t>(frame * channels_ + c)];
}

namespace {

// Reads a RIFF WAVE file's chunks from `head`, the first bytes of a file of `fileSize`
// bytes (all of it, or only its start for a clip kept without samples). Only chunk
// headers and the format chunk are read, so a head that holds them all is enough to
// tell the clip's format and length. Sets `needMore` (and returns false) when the
// head ends before they do.
struct WavLayout {
  const uint8_t* fmt = nullptr;
  const uint8_t* data = nullptr;
  // Counted against the file's size, not the head's. With only a head in memory the samples may
  // lie past its end, so this length is fit for counting frames but not for reading them.
  size_t dataSize = 0;
};
bool WalkWav(std::span<const uint8_t> head, size_t fileSize, WavLayout& out, bool& needMore) {
  needMore = false;
  // Skips the 12 bytes of RIFF, size and WAVE, which ParseWav has checked before the walk. The
  // size in that header is not used; the file's real size bounds the walk.
  size_t pos = 12;
  while (pos + 8 <= fileSize) {
    if (pos + 8 > head.size()) {
      needMore = true;
      return false;
    }
    const uint8_t* chunk = head.data() + pos;
    size_t size = U32(chunk + 4);
    size_t avail = fileSize - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= avail) {
      // Up to the extensible format's sub-format, which is read when the tag asks.
      if (pos + 8 + 26 > head.size() && head.size() < fileSize) {
        needMore = true;
        return false;
      }
      out.fmt = chunk + 8;
    }
    if (std::memcmp(chunk, "data", 4) == 0) {
      out.data = chunk + 8;
      out.dataSize = std::min(size, avail);  // a truncated file keeps what it has
    }
    // A chunk that claims more than the file holds ends the walk, but what was found up to here
    // still counts as a result.
    if (size > avail) break;
    // Chunks start at even offsets, so an odd size is followed by a padding byte: a 5-byte chunk
    // takes 8 + 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return true;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadWav(std::span<const uint8_t> bytes, std::string name, bool samples) {
  // The head is the whole file here, so WalkWav cannot run short and no needMore flag is passed.
  return ParseWav(bytes, bytes.size(), std::move(name), samples, nullptr);
}

std::shared_ptr<const AudioClip> AudioClip::ParseWav(std::span<const uint8_t> head, size_t fileSize,
                                                     std::string name, bool samples, bool* needMore) {
  if (head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0) {
    // Too few bytes to hold the signature settle nothing while the file goes on past them; a whole
    // file this short is refused below.
    if (needMore && head.size() < 12 && fileSize > head.size()) {
      *needMore = true;
      return nullptr;
    }
    return Fail(name, "not a RIFF WAVE file");
  }
  WavLayout layout;
  bool more = false;
  if (!WalkWav(head, fileSize, layout, more) && needMore) {
    *needMore = more;
    return nullptr;
  }
  const uint8_t* fmt = layout.fmt;
  const uint8_t* data = layout.data;
  const size_t dataSize = layout.dataSize;
  if (!fmt) return Fail(name, "no format chunk");
  if (!data) return Fail(name, "no data chunk");
  uint16_t format = U16(fmt);
  int channels = U16(fmt + 2);
  // A rate too large for an int turns negative here and then fails the lower bound of the range
  // check.
  int rate = static_cast<int>(U32(fmt + 4));
  int bits = U16(fmt + 14);
  if (format == 0xFFFE) format = U16(fmt + 24);  // extensible: the sub-format's first two bytes
  if (channels < 1 || channels > 16) return Fail(name, "bad channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 384000) return Fail(name, "bad sample rate " + std::to_string(rate));
  bool isFloat = format == 3;
  // Encoding 1 is integer PCM and 3 is float. Float is taken at 32 bits only, so a 64-bit float
  // file is refused here.
  if (!(format == 1 || (isFloat && bits == 32))) return Fail(name, "unsupported encoding " + std::to_string(format));
  if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fail(name, "unsupported sample size " + std::to_string(bits));
  const size_t bytesPerSample = static_cast<size_t>(bits / 8);
  const size_t frameBytes = bytesPerSample * static_cast<size_t>(channels);
  // The division drops a partial last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
  // frames. The checks above leave at least one byte per sample and one channel, so the divisor is
  // never zero.
  const size_t frames = dataSize / frameBytes;
  const int kept = std::min(channels, kMaxChannels);
  // Returns before any sample byte is touched, which is why a head without the samples is enough
  // for this case.
  if (!samples) return std::make_shared<AudioClip>(std::move(name), rate, kept, static_cast<int64_t>(frames));
  std::vector<float> out;
  if (!isFloat && bits == 16) {
    // The common case, in one tight loop.
    out.resize(frames * static_cast<size_t>(kept));
    float* o = out.data();
    for (size_t f = 0; f < frames; ++f) {
      // Each frame starts from its own offset, so channels beyond the kept ones are stepped over.
      const uint8_t* s = data + f * frameBytes;
      for (int c = 0; c < kept; ++c, s += 2) *o++ = static_cast<int16_t>(U16(s)) / 32768.0f;
    }
    return std::make_shared<AudioClip>(std::move(name), rate, kept, std::move(out));
  }
  out.reserve(frames * static_cast<size_t>(kept));
  for (size_t f = 0; f < frames; ++f) {
    for (int c = 0; c < kept; ++c) {
      const uint8_t* s = data + f * frameBytes + static_cast<size_t>(c) * bytesPerSample;
      float v = 0;
      if (isFloat) {
        uint32_t u = U32(s);
        std::memcpy(&v, &u, 4);
        // One NaN or infinity would spread through every sum it is mixed into, so it becomes
        // silence.
        if (!std::isfinite(v)) v = 0;
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255 becomes
        // 127/128.
        v = (static_cast<int>(s[0]) - 128) / 128.0f;
      } else if (bits == 16) {
        v = static_cast<int16_t>(U16(s)) / 32768.0f;
      } else if (bits == 24) {
        // The three bytes go into the top of a 32-bit word so that the shift back down copies the
        // sign: FF FF FF becomes FFFFFF00 and then -1.
        int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
        v = x / 8388608.0f;
      } else {
        v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
      }
      out.push_back(v);
    }
  }
  return std::make_shared<AudioClip>(std::move(name), rate, kept, std::move(out));
}

std::shared_ptr<const AudioClip> AudioClip::LoadOgg(std::span<const uint8_t> bytes, std::string name) {
  // The decoder takes its length as an int, so larger input is refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Fail(name, "empty or too large");
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
  if (frames < 0 || !pcm || channels < 1) {
    // Freeing null does nothing, so this one path serves whether or not the decoder left a buffer.
    std::free(pcm);
    return Fail(name, "not a readable Ogg Vorbis stream");
  }
  const int kept = std::min(channels, kMaxChannels);
  std::vector<float> out;
  out.reserve(static_cast<size_t>(frames) * static_cast<size_t>(kept));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < kept; ++c) out.push_back(pcm[static_cast<size_t>(f) * channels + c] / 32768.0f);
  // The decoder allocated this buffer with malloc and leaves it to the caller; the samples have
  // been copied out by now.
  std::free(pcm);
  return std::make_shared<AudioClip>(std::move(name), rate, kept, std::move(out));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, bool samples) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "file not found");
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  // The last four characters, compared in lower case: "sfx/Hit.WAV" gives ".wav" and the clip name
  // "Hit". A file called just ".wav" has no extension by this rule and ends as an unknown type.
  std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string stem = name.substr(0, name.find_last_of('.'));
  if (ext == ".wav" && !samples) {
    // The format and length sit in the chunk headers at the start: a file's head is
    // read, and the whole file only when its chunks go on past it.
    constexpr size_t kHead = 4096;
    const std::optional<FileHead> head = ReadFileHead(path, kHead);
    if (!head) return Fail(path, "file not found");
    bool needMore = false;
    std::shared_ptr<const AudioClip> clip = ParseWav(head->bytes, head->size, stem, false, &needMore);
    // Without needMore the answer is final, even when it is null: the reason is already logged,
    // and reading the file again would log it twice.
    if (!needMore) return clip;
  }
  // Mapped when large: a clip kept without its samples reads only the pages it looks at.
  const std::optional<MappedFile> read = MapFile(path);
  if (!read) return Fail(path, "file not found");
  const std::span<const uint8_t> bytes = read->bytes();
  if (ext == ".ogg") return LoadOgg(bytes, stem);
  if (ext == ".wav") return LoadWav(bytes, stem, samples);
  return Fail(path, "unknown file type");
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate) {
  // Adding a half rounds to the nearest frame; a negative length gives an empty clip.
  size_t frames = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate) + 0.5f);
  return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<float>(frames, 0.0f));
}

// The header takes 44 bytes, and the RIFF size counts all but the first 8. Two stereo frames are 4
// values, so 8 data bytes, a RIFF size of 44 and 52 bytes in all. A clip without decoded samples
// writes an empty data chunk.
std::vector<uint8_t> AudioClip::EncodeWav16() const {
  std::vector<uint8_t> out;
  uint32_t dataBytes = static_cast<uint32_t>(data_.size() * 2);
  out.reserve(44 + static_cast<size_t>(dataBytes));
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(channels_));
  Put32(out, static_cast<uint32_t>(sampleRate_));
  Put32(out, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
  Put16(out, static_cast<uint16_t>(channels_ * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float v : data_) {
    // Clamping comes before scaling, since 1.5 would give about 49150 and overflow 16 bits. The
    // scale is 32767 while loading divides by 32768, so a round trip is not exact: -32768 loads as
    // -1 and is written as -32767.
    float c = std::clamp(v, -1.0f, 1.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(c * 32767.0f))));
  }
  return out;
}

}  // namespace engine
