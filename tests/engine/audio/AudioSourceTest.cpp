// Sources on the null backend and the mixing core: playing state ending at the clip's
// length, pitch, loops, one-shots, listener pause, gains, and resampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// Makes a mono clip that holds one value throughout, so a mixed sample shows the gains applied to
// it wherever it is read. The rate sets the frame count: 0.5 s at 48000 is 24000 frames.
std::shared_ptr<const AudioClip> Constant(float value, float seconds, int rate = 22050) {
  return std::make_shared<AudioClip>("const", rate, 1,
                                     std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

// Gives each test a world and an engine of its own. Source() passes neither to GameObject::Create,
// so both are made current in the constructor, before a test can create a source. Members are
// destroyed in reverse order, so the engine goes before the world.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    world.MakeCurrent();
    audio.MakeCurrent();
  }
  AudioSource* Source(const char* name = "speaker") { return GameObject::Create(name)->AddComponent<AudioSource>(); }
  // Runs `seconds` of frames at 60 per second.
  void Run(float seconds) {
    // Rounded, not truncated: a product such as 0.95 * 60 may land just under 57 in floating point
    // and would lose a frame.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) audio.Update(1.0f / 60.0f);
  }

  World world;
  AudioEngine audio;  // null backend at 48 kHz
};

// A one-second clip lasts 1 / |pitch| seconds: 0.5 s at pitch 2, 2 s at 0.5, and the full second
// at -1. Each case is checked 0.05 s before its end and 0.05 s after it, a margin of three frames.
TEST_F(AudioTest, PlayingEndsAtTheClipLengthScaledByPitch) {
  struct Case {
    float pitch;
    float playsFor;
  } cases[] = {{1, 1.0f}, {2, 0.5f}, {0.5f, 2.0f}, {-1, 1.0f}};
  for (const Case& c : cases) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.1f, 1.0f));
    s->SetPitch(c.pitch);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(c.playsFor - 0.05f);
    EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
    // Removes the source so that the next pitch is tried with no other source left over.
    Destroy(&s->gameObject());
  }
}

TEST_F(AudioTest, LoopWrapsTimeAndStopEndsIt) {
  AudioSource* s = Source();
  s->SetClip(Constant(0.1f, 1.0f));
  s->loop = true;
  s->Play();
  Run(2.5f);
  EXPECT_TRUE(s->isPlaying());
  // 2.5 s into a looping one-second clip is two full passes and a half.
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // These 0.2 s pass while the source is paused and must not show up in its time.
  Run(0.2f);
  s->UnPause();
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f) << "paused sources hold still";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsOverlapAndTheOldestMakesRoom) {
  AudioSource* s = Source();
  auto shortClip = Constant(0.1f, 0.2f);
  auto longClip = Constant(0.1f, 1.0f);
  // No clip is set on this source, so isPlaying() answers for the one-shots alone.
  s->PlayOneShot(longClip);
  Run(0.1f);
  s->PlayOneShot(shortClip, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  // Now at 0.4 s. The short clip began at 0.1 s and ended at 0.3 s, while the long one runs to 1.0
  // s.
  Run(0.3f);
  EXPECT_TRUE(s->isPlaying()) << "the long one still sounds";
  Run(0.7f);
  EXPECT_FALSE(s->isPlaying());
  // Asks for three more one-shots than MaxOneShots; the source must take them all without trouble
  // and still stop with one call.
  for (int i = 0; i < AudioSource::MaxOneShots + 3; ++i) s->PlayOneShot(longClip);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying()) << "Stop ends the one-shots too";
}

// Both sources start together. After 0.2 s of play and a 0.5 s pause, the held source stands at
// 0.2 s and the one that ignores the pause at 0.7 s. Another 0.5 s brings them to 0.7 s and past
// the one-second end.
TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioSource* game = Source("game");
  AudioSource* music = Source("music");
  music->ignoreListenerPause = true;
  for (AudioSource* s : {game, music}) {
    s->SetClip(Constant(0.1f, 1.0f));
    s->Play();
  }
  Run(0.2f);
  AudioListener::SetPause(true);
  Run(0.5f);
  EXPECT_NEAR(game->time(), 0.2f, 1e-3f);
  EXPECT_TRUE(game->isPlaying()) << "held, not stopped";
  EXPECT_NEAR(music->time(), 0.7f, 1e-3f);
  AudioListener::SetPause(false);
  Run(0.5f);
  EXPECT_NEAR(game->time(), 0.7f, 1e-3f);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, DisabledSourcesStopAndRefuseToPlay) {
  AudioSource* s = Source();
  s->SetClip(Constant(0.1f, 1.0f));
  s->Play();
  s->gameObject().SetActive(false);
  // Deactivating the object stops the source at once, with no Update in between.
  EXPECT_FALSE(s->isPlaying());
  LogCapture capture;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(capture.Has("Can not play a disabled audio source"));
}

TEST_F(AudioTest, MixAppliesVolumeGroupGainListenerAndOneShotScale) {
  auto mixer = AudioMixer::FromJson(R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}],
                                        "exposed": [{"name": "SFXVolume", "group": "SFX"}]})");
  ASSERT_NE(mixer, nullptr);
  audio.SetMixer(mixer.get());
  // The parameter is in decibels, so the wanted gain of 0.5 is converted first.
  mixer->SetFloat("SFXVolume", AudioMixer::GainToDb(0.5f));
  AudioSource* s = Source();
  s->outputAudioMixerGroup = mixer->FindGroup("SFX");
  s->SetVolume(0.5f);
  // The clip is made at the engine's 48 kHz, so no resampling blurs the expected value.
  s->PlayOneShot(Constant(0.8f, 0.5f, 48000), 0.5f);
  audio.listenerVolume = 0.5f;
  std::vector<float> out(2 * 64);
  audio.Mix(out.data(), 64);
  // Four halvings of 0.8 give 0.05: source volume, one-shot scale, group gain and listener volume.
  // Samples are interleaved, so indices 10 and 11 are the left and right of frame 5.
  EXPECT_NEAR(out[10], 0.8f * 0.5f * 0.5f * 0.5f * 0.5f, 1e-5f);
  EXPECT_EQ(out[10], out[11]) << "mono feeds both channels";
  // Mute takes effect on a one-shot that is already sounding.
  s->mute = true;
  audio.Mix(out.data(), 64);
  EXPECT_EQ(out[10], 0.0f);
}

TEST_F(AudioTest, ResamplingInterpolatesAndPitchShortensTheMix) {
  // A ramp at 24 kHz played at 48 kHz: every other output frame falls halfway.
  std::vector<float> ramp(240);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
  AudioSource* s = Source();
  s->SetClip(std::make_shared<AudioClip>("ramp", 24000, 1, ramp));
  s->Play();
  std::vector<float> out(2 * 8);
  audio.Mix(out.data(), 8);
  // Output frame n reads the ramp at n / 2. Frame 1 falls between 0 and 0.001 and gives 0.0005;
  // frame 7 reads position 3.5 and gives 0.0035.
  EXPECT_NEAR(out[2 * 1], 0.0005f, 1e-6f);
  EXPECT_NEAR(out[2 * 2], 0.001f, 1e-6f);
  EXPECT_NEAR(out[2 * 7], 0.0035f, 1e-6f);
  // At pitch 2 the 240 frames last 240 output frames instead of 480.
  s->Stop();
  // The preceding Stop puts the time back to 0, so the second run covers the whole ramp.
  s->SetPitch(2);
  s->Play();
  std::vector<float> longOut(2 * 300);
  // One frame short of the end at 240; the two frames mixed next carry the source past it.
  audio.Mix(longOut.data(), 239);
  EXPECT_TRUE(s->isPlaying());
  audio.Mix(longOut.data(), 2);
  EXPECT_FALSE(s->isPlaying());
}

// Only sounding sources are advanced: one that fell silent is taken up again when it
// plays again, and one destroyed or moved to another engine while sounding is let go.
TEST_F(AudioTest, SourcesThatFallSilentAdvanceAgainWhenPlayedAgain) {
  AudioSource* again = Source("again");
  AudioSource* gone = Source("gone");
  again->SetClip(Constant(0.1f, 0.5f));
  gone->SetClip(Constant(0.1f, 1.0f));
  again->Play();
  gone->Play();
  // The half-second clip has ended by now, while the one-second clip is still sounding when its
  // object is destroyed.
  Run(0.6f);
  EXPECT_FALSE(again->isPlaying());
  Destroy(&gone->gameObject());
  // If the engine did not take the source up again here, the one-shot would not advance and would
  // still be playing at the check after 0.3 s.
  again->PlayOneShot(Constant(0.1f, 0.2f));
  Run(0.1f);
  EXPECT_TRUE(again->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(again->isPlaying()) << "the one-shot advanced and ended";
  again->Play();
  Run(0.3f);
  EXPECT_NEAR(again->time(), 0.3f, 1e-3f);
  {
    AudioEngine other;
    // Registering with a second engine takes the source away from the first, so running the first
    // leaves its time at 0.3 s.
    other.Register(*again);
    Run(0.1f);
    EXPECT_NEAR(again->time(), 0.3f, 1e-3f) << "the first engine no longer advances it";
    other.Update(0.1f);
    EXPECT_NEAR(again->time(), 0.4f, 1e-3f);
  }
  audio.Register(*again);
  // Play on a source that is already playing starts over, hence 0.2 s below and not 0.6 s.
  again->Play();
  Run(0.2f);
  EXPECT_NEAR(again->time(), 0.2f, 1e-3f) << "back on the first engine after the other is gone";
}

TEST_F(AudioTest, NullBackendCountsTimeExactly) {
  NullAudioBackend null(48000);
  int total = 0;
  // Each call is worth 48000 / 60 = 800 frames, but 1/60 has no exact binary form. Any fraction of
  // a frame has to carry over to the next call for 600 calls to add up to 480000.
  for (int i = 0; i < 600; ++i) total += null.FramesWanted(1.0 / 60.0);
  EXPECT_EQ(total, 480000);
}

}  // namespace

namespace {

// A clip read for its length only (a headless run) times a source exactly as the decoded
// clip does, and mixes as silence without reading samples it does not have.
TEST_F(AudioTest, ALengthOnlyClipPlaysAsLongAsTheDecodedOneInSilence) {
  const auto decoded = Constant(0.5f, 0.5f, 24000);
  const std::vector<uint8_t> wav = decoded->EncodeWav16();
  // The last argument turns sample decoding off; frame count and length then come from the file's
  // headers.
  const auto lengthOnly = AudioClip::LoadWav(wav, "quiet", false);
  ASSERT_NE(lengthOnly, nullptr);
  EXPECT_FALSE(lengthOnly->hasSamples());
  EXPECT_TRUE(decoded->hasSamples());
  EXPECT_EQ(lengthOnly->samples(), decoded->samples());
  EXPECT_EQ(lengthOnly->length(), decoded->length());
  EXPECT_EQ(lengthOnly->Sample(10, 0), 0.0f);
  // 0.5 s at 24 kHz lasts 24000 frames of the 48 kHz output, for either clip.
  for (const auto& clip : {decoded, lengthOnly}) {
    SCOPED_TRACE(clip->hasSamples() ? "decoded" : "length only");
    AudioSource* s = Source();
    s->SetClip(clip);
    s->Play();
    // Filled with 1 so that silence has to be written by Mix and cannot be left over from a zeroed
    // buffer.
    std::vector<float> out(2 * 24000, 1.0f);
    audio.Mix(out.data(), 480);
    EXPECT_EQ(out[100], clip->hasSamples() ? 0.5f : 0.0f);
    // Brings the total to 23980 of 24000 frames, so the source still plays; the next 30 frames
    // pass the end.
    audio.Mix(out.data(), 23500);
    EXPECT_TRUE(s->isPlaying());
    audio.Mix(out.data(), 30);
    EXPECT_FALSE(s->isPlaying());
    Destroy(&s->gameObject());
  }
}

}  // namespace
