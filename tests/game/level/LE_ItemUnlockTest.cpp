// Item unlocks: the in-level effects at once, the lasting ones written to the save on
// a win only (run or not), and which of them go on the reward screen's list.
#include <gtest/gtest.h>

#include "game/data/GDLantern.h"
#include "game/hud/HUD_GameView.h"
#include "game/hud/HUD_Tower.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/player/PDManager.h"
#include "tests/game/level/LEStoryFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;
using namespace ugtest;

namespace {

// Mind the argument order: the value comes before the second and third id. Gold is written as (0,
// 20), no id and an amount of 20, while BuildTower's (1000101, 0, 7, 0) sets the ids to 1000101, 7
// and 0 and the value to 0.
GDLEItem Unlock(int32_t id, int32_t next, ItemUnlockType type, int32_t id1 = 0, int32_t val1 = 0,
                int32_t id2 = 0, int32_t id3 = 0) {
  GDLEItem r = Record(id, next, GDLEType::ITEM_Unlock);
  r.SetI(ITEM_Unlock::I_ItemType, static_cast<int32_t>(type));
  r.SetI(ITEM_Unlock::I_ItemId1, id1);
  r.SetI(ITEM_Unlock::I_ItemId2, id2);
  r.SetI(ITEM_Unlock::I_ItemId3, id3);
  r.SetI(ITEM_Unlock::I_ItemVal1, val1);
  r.SetI(ITEM_Unlock::I_ItemVal2, 0);
  return r;
}

// Serves as the catalogue's lantern lookup and knows a single id; any other gives null. The item
// is static, so the returned pointer stays valid between calls and tests.
const GDLanternItem* TestLantern(int32_t id) {
  static GDLanternItem lantern = [] {
    GDLanternItem l;
    l.Id = 50000101;
    l.UpgradeMin = 100;
    l.UpgradeMax = 600;
    return l;
  }();
  return id == lantern.Id ? &lantern : nullptr;
}

class ItemUnlockTest : public StoryTest {
 protected:
  // The base fixture is set up first because `host` is used afterwards. The save is loaded from a
  // temporary directory, so a test starts without earlier progress.
  void SetUp() override {
    StoryTest::SetUp();
    PDCatalogue catalogue;
    catalogue.lanternItem = TestLantern;
    pd = std::make_unique<PDManager>(catalogue, dir.Path());
    ASSERT_TRUE(pd->LoadOrCreate(LevelPackIds::Story));
    host.pd = pd.get();
  }
  void TearDown() override {
    // Cleared before the base teardown, so the host no longer points at the save data while the
    // level is taken down.
    host.pd = nullptr;
    StoryTest::TearDown();
  }
  PDPack& Save() { return pd->GetData(); }
  // Pairs each listed unlock with its id or amount, in list order. The cast result is used
  // unchecked, so the list must hold nothing but item unlocks.
  std::vector<std::pair<ItemUnlockType, int32_t>> RewardList() {
    std::vector<std::pair<ItemUnlockType, int32_t>> out;
    LEManagerList* list = &runner->List();
    for (int i = 0; i < list->GetItemUnlockedForRewardScreenCount(); ++i) {
      auto* u = dynamic_cast<LE_ItemUnlock*>(list->GetItemUnlockedForRewardScreen(i));
      out.emplace_back(u->GetItemType(), u->GetItemIdorValue());
    }
    return out;
  }

  // Declared before `pd` so that it is destroyed after it: the directory outlives the manager that
  // works in it.
  ugtest::TempDir dir;
  std::unique_ptr<PDManager> pd;
};

TEST_F(ItemUnlockTest, WonLevelWritesEveryUnlockAndListsOnlyWhatIsNewToThePlayer) {
  // Passing true creates the entry if it is missing. The tower is visible but locked, so the
  // unlock below still has to open it, yet it is not new and stays off the reward list.
  Save().Tower.GetTower(1000101, true)->IsHidden = false;  // owned already, but still locked
  // The checks compare against these amounts, so they hold whatever a fresh save starts with.
  const int32_t gold = Save().Gold.Value(), paper = Save().Paper.Value();
  using T = ItemUnlockType;
  Build({Start(2), Unlock(2, 3, T::Tower, 1000201), Unlock(3, 4, T::Tower, 1000101),
         Unlock(4, 5, T::Gold, 0, 20), Unlock(5, 6, T::Paper, 0, 0),
         Unlock(6, 7, T::Menu, static_cast<int32_t>(MenuVisibilityType::PaperAndGold)),
         Unlock(7, 8, T::Menu, static_cast<int32_t>(MenuVisibilityType::PaperAndGold)),
         Unlock(8, 9, T::EnergyUpgradeCode, 201), Unlock(9, 0, T::EnergyUpgradeCode, 450),
         // never started: its lasting effect still applies on a win
         Unlock(20, 0, T::TowerBoost)});
  Frames(12);
  ASSERT_TRUE(runner->IsLevelCompleted());
  ASSERT_TRUE(hud->endScreenIsWin);

  const PDTowerItem* t1 = Save().Tower.GetTower(1000201, false);
  ASSERT_NE(t1, nullptr);
  EXPECT_FALSE(t1->IsHidden);
  EXPECT_FALSE(t1->IsLocked);
  EXPECT_FALSE(Save().Tower.GetTower(1000101, false)->IsLocked);
  // The 20 come from the gold record and the rest from the menu unlock, which brings gold and
  // paper of its own. The repeated menu record adds nothing.
  EXPECT_EQ(Save().Gold.Value() - gold, 20 + LE_ItemUnlock::PaperAndGoldGold);
  EXPECT_EQ(Save().Paper.Value() - paper, LE_ItemUnlock::PaperAndGoldPaper);  // once, not twice
  EXPECT_TRUE(Save().IsMenuVisible(MenuVisibilityType::PaperAndGold));
  EXPECT_TRUE(Save().Energy.HasUpgradeCode(201));
  EXPECT_FALSE(Save().Energy.HasUpgradeCode(450));
  EXPECT_TRUE(Save().CanBoostTower);
  // Left out are the tower the player could already see, the paper unlock of 0, the second menu
  // unlock and code 450, which the save does not take. TowerBoost has neither id nor amount and
  // reports -1.
  const std::vector<std::pair<T, int32_t>> expected = {
      {T::Tower, 1000201}, {T::Gold, 20}, {T::Menu, 1}, {T::EnergyUpgradeCode, 201}, {T::TowerBoost, -1}};
  EXPECT_EQ(RewardList(), expected);
}

TEST_F(ItemUnlockTest, LostLevelWritesNothingNotEvenGoldOrPaper) {
  const int32_t gold = Save().Gold.Value(), paper = Save().Paper.Value();
  using T = ItemUnlockType;
  Build({Start(2), Unlock(2, 3, T::Gold, 0, 20), Unlock(3, 4, T::Paper, 0, 30),
         Unlock(4, 5, T::Tower, 1000201), Step(5, 0, -1)});
  // Enough for the three unlocks to have run, so the defeat, and not a missing start, is what
  // keeps them out of the save.
  Frames(5);
  runner->LevelHasBeenDefeated();
  EXPECT_EQ(Save().Gold.Value(), gold);
  EXPECT_EQ(Save().Paper.Value(), paper);
  EXPECT_EQ(Save().Tower.GetTower(1000201, false), nullptr);
  EXPECT_TRUE(RewardList().empty());
}

TEST_F(ItemUnlockTest, InLevelEffectsApplyAtOnce) {
  using T = ItemUnlockType;
  Build({LevelStart().Next(2), Unlock(2, 3, T::ManaAdd, 0, 15), Unlock(3, 4, T::ManaUpto, 0, 30),
         Unlock(4, 5, T::ManaUpto, 0, 100), Unlock(5, 6, T::Tower, 1000201), Unlock(6, 7, T::TowerBoost),
         Unlock(7, 8, T::UIWaveIndicator, 0, 0), Unlock(8, 9, T::BuildTower, 1000101, 0, 7, 0),
         Step(9, 0, -1)});
  // One unlock runs per frame. These two add 15 and then ask for at least 30, which 35 already
  // meets.
  Frames(2);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 35);  // 20 + 15, not lowered to 30
  // The third unlock asks for 100, which is above 35, so this time the mana is raised.
  Frames(1);
  EXPECT_FLOAT_EQ(runner->SpiritMana(), 100);
  // Runs the tower unlock and then the boost. The order matters for the check below, which expects
  // the boost on the cache entry of the tower just unlocked.
  Frames(2);
  ASSERT_NE(hud->hudTower, nullptr);
  ASSERT_NE(runner->TowerRules().CacheEntry(1000201), nullptr);
  EXPECT_TRUE(runner->TowerRules().CacheEntry(1000201)->CanBoost);
  Frames(1);
  EXPECT_FALSE(runner->GetNextButtonPanelVisibility());
  // Asking for the panel must have no effect once the wave indicator has been switched off.
  runner->ShowNextButtonPanel();
  EXPECT_FALSE(game->nextButtonPanelActive);
  Frames(2);  // a build on a group that does not exist does nothing
  EXPECT_EQ(CountOf("PreRun:9"), 1);
}

TEST_F(ItemUnlockTest, TopBarUnlockHidesAndShowsTheDrawnBarWhileThePauseButtonStays) {
  using T = ItemUnlockType;
  Build({Start(2), Unlock(2, 3, T::UITopBar, 0, 0), Step(3, 4, 30), Unlock(4, 5, T::UITopBar, 0, 1),
         Step(5, 0, -1)});
  // Built after the level, since it needs both the game HUD and the runner, and before the first
  // frame, so it is there when the bar is hidden.
  HUD_GameView* view = HUD_GameView::Build(runner->gameObject(), game, runner);
  Frames(3);
  EXPECT_FALSE(game->TopBarShown());
  // Checks activity through the parents, so the bar counts as hidden however far up it was
  // switched off. The pause button must not share that switched-off parent.
  EXPECT_FALSE(view->bar->activeInHierarchy());
  EXPECT_TRUE(view->pauseButton->activeInHierarchy());
  // Outlasts the step between the two unlocks, so the second one has shown the bar again.
  Frames(40);
  EXPECT_TRUE(game->TopBarShown());
  EXPECT_TRUE(view->bar->activeInHierarchy());
  EXPECT_TRUE(view->pauseButton->activeInHierarchy());
}

// The lantern's minimum is 100. Level 50 adds it visible but locked; the later 300 is above the
// minimum and raises the level, yet leaves the lock as it was.
TEST_F(ItemUnlockTest, LanternBelowItsUpgradeMinIsLockedAndALaterUnlockOnlyRaisesItsLevel) {
  using T = ItemUnlockType;
  GDLEItem low = Unlock(1, 0, T::Lantern, 50000101, 50);
  GDLEItem high = Unlock(2, 0, T::Lantern, 50000101, 300);
  LE_ItemUnlock first(low), second(high);
  // Applied to the save directly, without a runner or a won level. The result tells whether the
  // unlock was new to the player, which decides its place on the reward list.
  ASSERT_TRUE(first.ApplyToPlayer(Save()));
  PDLanternItem* item = Save().Lantern.GetLantern(50000101, false)->pdData;
  EXPECT_TRUE(item->IsLocked);
  EXPECT_FALSE(item->IsHidden);
  EXPECT_EQ(item->UpgradeApplied, 50);
  EXPECT_FALSE(second.ApplyToPlayer(Save()));  // not new: not listed again
  // Fetched again after the second unlock, so the check does not rest on a pointer taken before
  // the save changed.
  item = Save().Lantern.GetLantern(50000101, false)->pdData;
  EXPECT_TRUE(item->IsLocked);
  EXPECT_EQ(item->UpgradeApplied, 300);
}

// The lantern comes first and has no slot to go into. Opening the first slot then puts it there
// and clears its new mark, without a separate equip call.
TEST_F(ItemUnlockTest, FirstSlotAndFirstLanternAreEquippedTogether) {
  using T = ItemUnlockType;
  const GDLEItem lanternRecord = Unlock(1, 0, T::Lantern, 50000101, 300);
  const GDLEItem slotRecord = Unlock(2, 0, T::LanternSlot, 100);
  LE_ItemUnlock lantern(lanternRecord), slot(slotRecord);
  EXPECT_TRUE(lantern.ApplyToPlayer(Save()));
  EXPECT_TRUE(slot.ApplyToPlayer(Save()));
  EXPECT_FALSE(slot.ApplyToPlayer(Save()));  // the slot is open already
  const PDSlotItem* s = Save().Slot.GetSlotItem(100);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->LanternId, 50000101);
  EXPECT_FALSE(Save().Lantern.GetLantern(50000101, false)->pdData->IsNew);
}

}  // namespace
