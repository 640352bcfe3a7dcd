// The story from a fresh save, played level by level as a new player would (the basic
// bot builds; the trunk is made unbreakable so every level is won): each level is open
// because the one before was won, and every lasting unlock its script names is held
// after its win, and not before the first level whose script names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/Paths.h"
#include "game/core/GameEngine.h"
#include "game/core/LevelBot.h"
#include "game/core/LevelReplaySession.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/level/LEManager.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/player/PDManager.h"
#include "tests/support/game/BootedGame.h"

using namespace ug;

namespace {

constexpr int64_t kFrameCap = int64_t{20} * 60 * 60;

struct Unlock {
  ItemUnlockType type;
  int32_t id;
  std::string Name() const { return std::to_string(static_cast<int>(type)) + ":" + std::to_string(id); }
};

// Lasting unlocks whose effect on the save can be seen afterwards (amounts are not).
std::vector<Unlock> LastingUnlocks(const GDLevelItem& level) {
  GDLEPack events;
  EXPECT_TRUE(GDLoader::LoadGameData(engine::PackageUrl("Level/" + level.LEFilename), events)) << level.LEFilename;
  std::vector<Unlock> out;
  for (const GDLEItem& record : events.eventList) {
    if (record.GType != GDLEType::ITEM_Unlock) continue;
    LE_ItemUnlock u(record);
    switch (u.GetItemType()) {
      case ItemUnlockType::Tower:
      case ItemUnlockType::LanternSlot:
      case ItemUnlockType::Lantern:
      case ItemUnlockType::Level:
      case ItemUnlockType::Menu:
      case ItemUnlockType::EnergyUpgradeCode: out.push_back({u.GetItemType(), u.GetItemId()}); break;
      case ItemUnlockType::TowerBoost:
      case ItemUnlockType::LanternUpgrade: out.push_back({u.GetItemType(), 0}); break;
      default: break;
    }
  }
  return out;
}

bool Held(PDPack& pd, const Unlock& u) {
  switch (u.type) {
    case ItemUnlockType::Tower: {
      const PDTowerItem* t = pd.Tower.GetTower(u.id, false);
      return t && !t->IsHidden && !t->IsLocked;
    }
    case ItemUnlockType::LanternSlot: {
      const PDSlotItem* s = pd.Slot.GetSlotItem(u.id);
      return s && !s->IsHidden;
    }
    case ItemUnlockType::Lantern: {
      PDGDLanternItem* l = pd.Lantern.GetLantern(u.id, false);
      return l && l->pdData && !l->pdData->IsHidden;
    }
    case ItemUnlockType::Level: return !pd.LevelPackLocked(u.id);
    case ItemUnlockType::Menu: return pd.IsMenuVisible(static_cast<MenuVisibilityType>(u.id));
    case ItemUnlockType::EnergyUpgradeCode: return pd.Energy.HasUpgradeCode(u.id);
    case ItemUnlockType::TowerBoost: return pd.CanBoostTower;
    case ItemUnlockType::LanternUpgrade: return pd.CanUpgradeLantern;
    default: return false;
  }
}

}  // namespace

TEST(Campaign, FreshSaveGetsEachUnlockWhenItsLevelIsWon) {
  if (!ugtest::BootedGame::PackageBuilt()) GTEST_SKIP() << "package not built";
  ugtest::BootedGame game;
  ASSERT_TRUE(game.ok) << game.error;
  std::string error;
  {
    LevelReplaySession& session = game.Session();
    GameEngine* ge = GameEngine::Instance();
    PDPack& pd = ge->Player()->GetData();
    const GDLevelPack& story = ge->Data()->GetStoryLevelPack();
    ASSERT_GE(story.levelList.size(), 15u);

    std::set<std::string> namedBefore;  // unlocks an earlier level's script names
    for (const GDLevelItem& level : story.levelList) {
      const std::string name = std::to_string(level.ParentId) + ":" + std::to_string(level.Id);
      if (level.Id > 1) {
        ASSERT_NE(pd.GetLevelItem(level.ParentId, level.Id), nullptr) << name << " not opened by the win before it";
      }
      const std::vector<Unlock> unlocks = LastingUnlocks(level);
      for (const Unlock& u : unlocks) {
        if (!namedBefore.count(u.Name())) {
          EXPECT_FALSE(Held(pd, u)) << name << ": unlock " << u.Name() << " held too early";
        }
      }
      ASSERT_TRUE(session.Open(name, "1", &error)) << error;
      session.SetBot(LevelBot::Create("basic"));
      session.Run(1);
      LEManager* runner = session.Runner();
      ASSERT_NE(runner, nullptr);
      runner->Economy().SetTrunkMaxHP(1e6f), runner->Economy().SetTrunkHP(1e6f);
      session.Run(kFrameCap);
      ASSERT_TRUE(session.Ended()) << name << " did not end";
      ASSERT_NE(session.ResultJson().find("\"won\""), std::string::npos) << session.ResultJson();
      for (const Unlock& u : unlocks) {
        EXPECT_TRUE(Held(pd, u)) << name << ": unlock " << u.Name() << " not held after the win";
        namedBefore.insert(u.Name());
      }
    }
    // The quest and every challenge pack have been opened by the story.
    for (const GDLevelPack& pack : ge->Data()->GetQuestList()) {
      EXPECT_FALSE(pd.LevelPackLocked(pack.Id)) << pack.Id;
    }
    for (const GDLevelPack& pack : ge->Data()->GetChallengeList()) {
      EXPECT_FALSE(pd.LevelPackLocked(pack.Id)) << pack.Id;
    }
  }
}
