// Decoding WAV and Ogg Vorbis, surviving bad files, procedural clips, the SDL device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/ProceduralSound.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

// Builds a complete WAV file in memory from the given format fields and raw sample bytes. The
// fields are written as passed, with no check that they make sense together, so the tests can also
// ask for files that a reader has to refuse. The first chunk has its size at byte 16 and its
// content at byte 20, offsets that the length-only test patches by hand.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  // WAV numbers are little-endian, so the low byte goes first: 8000 (0x1F40) is stored as 40 1F.
  auto put16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v));
    put16(static_cast<uint16_t>(v >> 16));
  };
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(static_cast<uint32_t>(36 + data.size()));
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
  put32(3);  // an odd-sized chunk to skip, with its pad byte
  out.insert(out.end(), {'a', 'b', 'c', 0});
  out.insert(out.end(), {'f', 'm', 't', ' '});
  put32(16);
  put16(format);
  put16(channels);
  put32(rate);
  // Bytes per second, followed by bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
  put32(rate * channels * bits / 8);
  put16(static_cast<uint16_t>(channels * bits / 8));
  put16(bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Every case encodes the same two values, -1 and 0.5, in a different sample format. 8-bit WAV is
// unsigned around 128, so 0 gives (0 - 128) / 128 = -1 and 192 gives 0.5. The wider integers are
// signed: 0x4000 is 16384 / 32768 = 0.5.
TEST(AudioClip, WavSampleFormats) {
  struct Case {
    const char* label;
    uint16_t format, bits;
    std::vector<uint8_t> data;
    float first, second;
  } cases[] = {
      {"8-bit", 1, 8, {0, 192}, -1.0f, 0.5f},
      {"16-bit", 1, 16, {0x00, 0x80, 0x00, 0x40}, -1.0f, 0.5f},
      {"24-bit", 1, 24, {0, 0, 0x80, 0, 0, 0x40}, -1.0f, 0.5f},
      {"float", 3, 32, {0, 0, 0x80, 0xBF, 0, 0, 0, 0x3F}, -1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    auto clip = AudioClip::LoadWav(Wav(c.format, 1, 8000, c.bits, c.data), "t");
    ASSERT_NE(clip, nullptr) << c.label;
    EXPECT_EQ(clip->samples(), 2) << c.label;
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_NEAR(clip->Sample(0, 0), c.first, 1e-6f) << c.label;
    // The clip is mono, yet channel 1 is asked for: a mono clip answers with its one channel.
    EXPECT_NEAR(clip->Sample(1, 1), c.second, 1e-6f) << c.label;
  }
}

TEST(AudioClip, WavRoundTripAndDroppedChannels) {
  std::vector<float> stereo = {0.25f, -0.25f, 0.5f, -0.5f, 0.0f, 1.0f};
  AudioClip clip("rt", 44100, 2, stereo);
  auto back = AudioClip::LoadWav(clip.EncodeWav16(), "rt");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->channels(), 2);
  // The tolerance is just over one 16-bit step (1/32768), which leaves room for 1.0 coming back as
  // 32767/32768.
  for (size_t i = 0; i < stereo.size(); ++i) EXPECT_NEAR(back->data()[i], stereo[i], 1.0f / 32000);
  EXPECT_NEAR(back->length(), 3.0f / 44100, 1e-9f);
  // Four channels keep the first two.
  auto quad = AudioClip::LoadWav(Wav(1, 4, 8000, 16, {0, 0x40, 0, 0xC0, 0xFF, 0x7F, 0, 0}), "q");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->channels(), 2);
  // Eight bytes are one frame of four 16-bit samples. The reader must still step over the channels
  // it drops, or this would come out as two stereo frames.
  EXPECT_EQ(quad->samples(), 1);
  EXPECT_NEAR(quad->Sample(0, 1), -0.5f, 1e-6f);
}

TEST(AudioClip, BadFilesGiveNullAndALogLine) {
  std::vector<uint8_t> truncated = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
  // Three of the six data bytes remain: one whole 16-bit frame and one stray byte, while the chunk
  // header still promises six.
  truncated.resize(truncated.size() - 3);  // half a frame and one more lost
  auto partial = AudioClip::LoadWav(truncated, "cut");
  ASSERT_NE(partial, nullptr) << "a cut-off file keeps its whole frames";
  EXPECT_EQ(partial->samples(), 1);

  struct Case {
    std::vector<uint8_t> bytes;
    const char* why;
  } cases[] = {
      {{}, "not a RIFF WAVE file"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no format chunk"},
      {Wav(2, 1, 8000, 4, {1, 2}), "unsupported encoding 2"},
      {Wav(1, 0, 8000, 16, {1, 2}), "bad channel count 0"},
      {Wav(1, 1, 0, 16, {1, 2}), "bad sample rate 0"},
      {Wav(1, 1, 8000, 12, {1, 2}), "unsupported sample size 12"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a line logged by an earlier case from satisfying this one.
    LogCapture capture;
    EXPECT_EQ(AudioClip::LoadWav(c.bytes, "bad"), nullptr) << c.why;
    EXPECT_TRUE(capture.Has(std::string("Audio clip 'bad' could not be read: ") + c.why)) << c.why;
  }
  LogCapture capture;
  std::vector<uint8_t> junk(500, 0x4F);
  EXPECT_EQ(AudioClip::LoadOgg(junk, "junk"), nullptr);
  EXPECT_TRUE(capture.Has("Audio clip 'junk' could not be read: not a readable Ogg Vorbis stream"));
  // A path that cannot be opened gives null like any other unreadable clip.
  EXPECT_EQ(AudioClip::LoadFile("/nonexistent/x.ogg"), nullptr);
}

// Loads each file twice with samples turned off, once from disk and once from the full bytes in
// memory, and expects both routes to agree on refusal, frame count, rate and channels.
TEST(AudioClip, LengthOnlyFilesReadAsTheirWholeBytesDo) {
  // A format chunk past the first 4 KB (after a long chunk) needs the rest of the file;
  // a cut-off data chunk keeps its whole frames; a file that is no WAV is refused.
  std::vector<uint8_t> longChunk = Wav(1, 2, 22050, 16, std::vector<uint8_t>(40000, 1));
  // The size is little-endian, so 0x70 0x17 reads as 0x1770 = 6000. Four content bytes are already
  // there, hence the 5996 inserted at byte 20, which push the format chunk to byte 6020.
  longChunk[16] = 0x70;  // the first chunk now runs 6000 bytes before the format
  longChunk[17] = 0x17;
  longChunk.insert(longChunk.begin() + 20, 6000 - 4, 0);
  std::vector<uint8_t> cut = Wav(1, 1, 8000, 16, std::vector<uint8_t>(9000, 2));
  // Leaves 5999 of the 9000 data bytes: 2999 whole frames and one odd byte.
  cut.resize(cut.size() - 3001);
  const std::vector<std::vector<uint8_t>> files = {Wav(1, 1, 8000, 16, {1, 0, 2, 0}), longChunk, cut,
                                                   std::vector<uint8_t>(5000, 'x'), {'R', 'I'}};
  ugtest::TempDir dir;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string path = (dir / ('c' + std::to_string(i) + ".wav")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(files[i].data()),
                                                 static_cast<std::streamsize>(files[i].size()));
    LogCapture capture;
    const auto fromFile = AudioClip::LoadFile(path, false);
    // The name matches the file name without its extension, which LoadFile uses, so one expected
    // log line fits both routes.
    const auto whole = AudioClip::LoadWav(files[i], 'c' + std::to_string(i), false);
    // Once both are known to be null or non-null together, testing one of them below is enough.
    ASSERT_EQ(fromFile == nullptr, whole == nullptr) << i;
    if (!whole) {
      EXPECT_TRUE(capture.Has("Audio clip 'c" + std::to_string(i) + "' could not be read: not a RIFF WAVE file")) << i;
      continue;
    }
    EXPECT_EQ(fromFile->samples(), whole->samples()) << i;
    EXPECT_EQ(fromFile->frequency(), whole->frequency()) << i;
    EXPECT_EQ(fromFile->channels(), whole->channels()) << i;
    EXPECT_FALSE(fromFile->hasSamples()) << i;
  }
}

TEST(AudioClip, OggVorbisDecodes) {
  auto clip = AudioClip::LoadFile(std::string(UG_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone440_half_second.ogg");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "tone440_half_second");
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  // A 440 Hz sine crosses zero about 880 times a second.
  int crossings = 0;
  // Counts sign changes between neighbouring samples. Half a second of 880 crossings a second
  // gives 440; the 10 allowed either way covers the 0.01 s of slack in the length, about 9
  // crossings.
  for (int64_t i = 1; i < clip->samples(); ++i)
    if ((clip->Sample(i - 1, 0) < 0) != (clip->Sample(i, 0) < 0)) ++crossings;
  EXPECT_NEAR(crossings, 440, 10);
}

TEST(ProceduralSound, DescriptionsMakeTheSameClipEveryTime) {
  auto sounds = ProceduralSound::ParseJson(R"([
    {"name": "Blip", "sampleRate": 8000, "tones": [
      {"wave": "square", "duration": 0.25, "frequency": 200, "endFrequency": 400, "volume": 0.5},
      {"wave": "noise", "start": 0.2, "duration": 0.1, "volume": 0.2}]},
    {"name": "", "tones": []},
    {"name": "Wrong", "tones": [{"wave": "kazoo"}]}
  ])", "test");
  // The sound with the unknown wave survives parsing and becomes sounds[1]; its wave name is
  // rejected when Generate is called.
  ASSERT_EQ(sounds.size(), 2u) << "the nameless one is dropped";
  auto a = sounds[0].Generate();
  auto b = sounds[0].Generate();
  ASSERT_NE(a, nullptr);
  // Exact equality, although one tone is noise: the noise has to be the same on each call.
  EXPECT_EQ(a->data(), b->data());
  EXPECT_EQ(a->samples(), 2400) << "until the last tone ends: 0.3 s at 8 kHz";
  float peak = 0;
  for (float v : a->data()) peak = std::max(peak, std::abs(v));
  EXPECT_LE(peak, 1.0f);
  // Guards against a clip that has the right length but is close to silent.
  EXPECT_GT(peak, 0.3f);
  LogCapture capture;
  EXPECT_EQ(sounds[1].Generate(), nullptr);
  EXPECT_TRUE(capture.Has("Procedural sound 'Wrong': unknown wave 'kazoo'"));
}

TEST(SdlAudioBackend, OpensOnTheDummyDriverAndRetriesWhenTheDeviceFails) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv runs, because the pointer from getenv may not stay valid once the
  // environment changes.
  std::string saved = old ? old : "";
  // A driver name that SDL does not know makes the first open fail, which forces the fallback.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture capture;
  auto backend = SdlAudioBackend::Open(48000);
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(capture.HasPart("retrying with the dummy driver"));
  EXPECT_STREQ(backend->name(), "dummy");
  EXPECT_GT(backend->FramesWanted(0.016), 0);
  // Interleaved stereo, so 256 frames need 512 floats.
  std::vector<float> silence(2 * 256, 0.0f);
  backend->Submit(silence.data(), 256);
  backend.reset();
  // A variable that was not set before is removed rather than left empty, so later tests find the
  // environment as it was.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
