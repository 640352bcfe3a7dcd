// The level's mixed output: named events sound at their moments and the level is
// silent in between. The mix is written to <build>/shots/level_sound.wav to listen to.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/Paths.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace {

namespace fs = std::filesystem;
using ugtest::Start;
using ugtest::Step;

// Keeps every mixed frame, as a sound card would hear it.
class CaptureBackend : public engine::NullAudioBackend {
 public:
  bool wantsSamples() const override { return true; }
  void Submit(const float* stereo, int frames) override { mixed.insert(mixed.end(), stereo, stereo + 2 * frames); }
  std::vector<float> mixed;
};

class LevelSound : public ugtest::LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    engine::SetPackageFolder(fs::path(UG_BINARY_DIR) / "package");
    auto backend = std::make_unique<CaptureBackend>();
    capture = backend.get();
    audio = std::make_unique<engine::AudioEngine>(std::move(backend));
    audio->MakeCurrent();
    audio->AttachTo(loop);
  }
  void TearDown() override {
    engine::SetPackageFolder({});
    LevelRunnerTest::TearDown();
  }
  // Loudest sample between two moments (seconds from the first frame).
  float Peak(double from, double to) const {
    const size_t a = static_cast<size_t>(from * 48000) * 2, b = static_cast<size_t>(to * 48000) * 2;
    float m = 0;
    for (size_t i = a; i < b && i < capture->mixed.size(); ++i) m = std::max(m, std::abs(capture->mixed[i]));
    return m;
  }

  CaptureBackend* capture = nullptr;
  std::unique_ptr<engine::AudioEngine> audio;
};

TEST_F(LevelSound, TrunkHitsBeatTheHeartAndTheNextWaveHornSoundsThenSilence) {
  Build({Start(2), Step(2, 0, 100000)});
  Frames(60);  // 1 s: a level without music is silent
  runner->TrunkTakeDamage(1);
  Frames(60 * 9);  // the heartbeat: in by 0.5 s, held to 4 s, out by 8 s after the hit
  hud->PlayNextWave();
  Frames(60 * 2);

  const auto bytes =
      engine::AudioClip("level_sound", 48000, 2, capture->mixed).EncodeWav16();
  fs::create_directories(fs::path(UG_BINARY_DIR) / "shots");
  std::ofstream(fs::path(UG_BINARY_DIR) / "shots/level_sound.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  ASSERT_GE(capture->mixed.size(), static_cast<size_t>(12 * 48000 * 2 - 4000));
  EXPECT_EQ(Peak(0.0, 1.0), 0.0f);       // before the hit
  EXPECT_GT(Peak(1.6, 5.0), 0.2f);       // the heartbeat at full strength
  EXPECT_GT(Peak(5.0, 8.5), 0.02f);      // fading out over four seconds
  EXPECT_LT(Peak(8.85, 9.0), 0.05f);     // about gone
  EXPECT_EQ(Peak(9.1, 9.95), 0.0f);      // and stopped: silence again
  EXPECT_GT(Peak(10.02, 10.6), 0.05f);   // the horn
  EXPECT_EQ(Peak(10.8, 11.9), 0.0f);     // and silence after it
  EXPECT_LT(Peak(0.0, 12.0), 1.0f);      // never at full scale
}

}  // namespace
