// Level 1000:1 on the real package with its own script and nobody building: the
// waves release real creatures from the pool at their scripted times, the wave
// progress display follows them, and the trunk falls.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_WaveProgressGroup2.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LE_WaveBase.h"
#include "game/player/PDManager.h"
#include "tests/support/game/LevelSession.h"

using namespace ug;

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

class WaveRunIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!level.Ready()) GTEST_SKIP() << level.Missing();
  }

  // The player who only dismisses the talking heads and presses the next-wave button.
  void Frame(LEManager& r) {
    loop.RunFrames(1, FrameSeconds);
    if (HUD_Dialog* dialog = HUD_Dialog::Of(r); dialog && dialog->IsVisible()) dialog->Dismiss();
    if (r.WaitingAnnouncer()) r.OnNextWaveButton();
  }

  ugtest::LevelSession level;
  engine::FrameLoop& loop = level.loop;
};

TEST_F(WaveRunIntegration, Level1000_1ReleasesItsWavesOnTimeAndIsLostWithoutTowers) {
  LEManager& r = level.OpenStory(0);
  Frame(r);

  // Pools sized at load: beetles and ants, twice the most any wave has out at once
  // (13 beetles in the second wave, 13 ants in the third).
  LEManagerPool* pool = LEManagerPool::Of(&r);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetTotalCreaturePool(), 2 * (13 + 13));
  ASSERT_NE(pool->GetCreaturePool().Find("CreatureBeetle"), nullptr);
  EXPECT_EQ(pool->GetCreaturePool().Find("CreatureBeetle")->size(), 26u);
  EXPECT_EQ(pool->GetInactiveDamageTexts().size(), static_cast<size_t>(LEManager::DamageTextCount));
  // Every tower kind on every spot, and the spot count + 20 bullets of each kind.
  const int spots = r.List().GetTotalTowerPlacementCount();
  ASSERT_GT(spots, 0);
  ASSERT_EQ(pool->GetTowerPool().size(), 5u);
  for (const auto& [key, towers] : pool->GetTowerPool())
    EXPECT_EQ(towers.size(), static_cast<size_t>(spots)) << key;
  EXPECT_EQ(pool->GetInactiveBullets().size(), static_cast<size_t>(3 * (spots + 20)));
  auto* display = dynamic_cast<HUD_WaveProgressGroup2*>(r.WaveProgress());
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->IsInitialised());

  // Release times of each standard wave (its own clock), recorded as they happen.
  std::map<int32_t, std::vector<float>> releases;
  const std::vector<int32_t> waveIds = {11, 13, 15};
  bool iconSeen = false;
  for (int frame = 0; frame < 60 * 60 * 8 && !r.IsLevelCompleted(); ++frame) {
    Frame(r);
    for (int32_t id : waveIds) {
      auto* wave = dynamic_cast<LE_WaveBase*>(r.List().GetLE(id));
      ASSERT_NE(wave, nullptr);
      std::vector<float>& times = releases[id];
      if (wave->GetUnitReleased() > static_cast<int>(times.size()))
        times.push_back(wave->GetLastUnitReleaseTime());
    }
    for (CreatureBase* cb : pool->GetActiveCreatures()) iconSeen = iconSeen || cb->GetHUDIcon() != nullptr;
  }

  ASSERT_TRUE(r.IsLevelCompleted());
  EXPECT_FALSE(LEManagerHUD::Of(r)->endScreenIsWin);
  EXPECT_LE(r.TrunkHP(), 0.0f);
  EXPECT_TRUE(iconSeen);

  // Wave 11: start 1 s, interval 2 s + up to 1.6 s; all eleven beetles leave before the
  // trunk falls.
  const std::vector<float>& first = releases[11];
  ASSERT_EQ(first.size(), 11u);
  EXPECT_GT(first[0], 1.0f);
  EXPECT_LE(first[0], 1.0f + FrameSeconds + 1e-4f);
  for (size_t i = 1; i < first.size(); ++i) {
    const float gap = first[i] - first[i - 1];
    EXPECT_GT(gap, 2.0f) << i;
    EXPECT_LE(gap, 3.6f + FrameSeconds + 1e-4f) << i;
  }
  // Wave 13 would start only once wave 11 is done (its timer names an announcer, not a
  // wave); the trunk falls to wave 11 first, so it never releases.
  EXPECT_TRUE(releases[13].empty());
  int won = 0;
  for (int32_t id : waveIds) won += dynamic_cast<LE_WaveBase*>(r.List().GetLE(id))->GetUnitWon();
  EXPECT_GE(won, 6);  // six hits of one take the trunk's six health
}

}  // namespace
