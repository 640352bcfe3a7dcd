/*
 * Tests the player's records in memory: levels, lanterns, slots, menu flags, the daily reward,
 * refills for gold and the migration of old results. Fixed table items describe the game, while
 * the pack stores what this player has done with them. Lanterns and the active level join the two
 * by pointer, so several tests grow, copy or shrink the lists and then check that the links still
 * reach the right records.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/player/PDClock.h"
#include "game/player/PDManager.h"
#include "game/player/PDMigration.h"
#include "PDTestData.h"

namespace ug {
namespace {

// The tables must be declared before the pack, because members are initialised in declaration
// order and the pack is built from their catalogue.
class PDPackTest : public ::testing::Test {
 protected:
  pdtest::Tables tables;
  PDPack pack = PDPack::CreateNew(tables.Catalogue());
};

TEST_F(PDPackTest, NewPlayerHasTheStoryPackWithItsFirstLevel) {
  PDClockPin clock(1000);
  // The folder does not exist, so the checks below rest on the pack in memory alone.
  PDManager manager(tables.Catalogue(), "/nonexistent-folder");
  manager.CreateNew(1000);
  PDPack& p = manager.GetData();
  EXPECT_EQ(p.Version, 101);
  ASSERT_EQ(p.LevelPackList.size(), 1u);
  const PDLevelPack& story = p.LevelPackList[0];
  EXPECT_EQ(story.Id, 1000);
  EXPECT_FALSE(story.IsHidden);
  EXPECT_FALSE(story.IsLocked);
  ASSERT_EQ(story.DataList.size(), 1u);
  const PDLevelItem& first = story.DataList[0];
  EXPECT_EQ(first.Id, 1);
  EXPECT_EQ(first.ParentId, 1000);
  EXPECT_FALSE(first.IsHidden);
  EXPECT_FALSE(first.IsLocked);
  EXPECT_TRUE(first.IsNew);
  EXPECT_TRUE(p.HasNewStory());
  EXPECT_FALSE(p.IsQuestAvailable());
  EXPECT_FALSE(p.LevelPackLocked(1000));
  EXPECT_EQ(p.Gold.Value(), 0);
  EXPECT_TRUE(p.VerifyData());
  EXPECT_EQ(p.Slot.SlotList.size(), 5u);
  // All five slot records exist from the start but are hidden, and only unlocked ones are counted.
  EXPECT_EQ(p.Slot.SlotCount(), 0);
  EXPECT_EQ(p.MenuVisibilityList, std::vector<bool>(12, false));
  ASSERT_TRUE(p.DailyReward.has_value());
  // -1 stands for a reward that was never claimed.
  EXPECT_EQ(p.DailyReward->LastRewardClaimDT, -1);
  EXPECT_EQ(p.Energy.Energy, 100.0f);
}

TEST_F(PDPackTest, UnlockingPacksAndLevelsKeepsSummaryFlags) {
  EXPECT_TRUE(pack.UnlockLevelPack(1000));
  EXPECT_TRUE(pack.UnlockLevelPack(2000));
  EXPECT_TRUE(pack.IsQuestAvailable());
  EXPECT_TRUE(pack.HasNewQuest());
  EXPECT_FALSE(pack.IsChallengeAvailable());

  engine::LogCapture log;
  EXPECT_FALSE(pack.UnlockLevelPack(2001));  // a table pack without levels
  EXPECT_FALSE(pack.UnlockLevelPack(4242));  // no table pack
  EXPECT_TRUE(log.Has("Failed somewhere in Unlocking LevelPack GDLevepPack[2001]"));
  EXPECT_TRUE(log.Has("Failed somewhere in Unlocking LevelPack GDLevepPack[4242]"));

  // Pack 3000 has no record yet, so unlocking one of its levels has to create the pack as well.
  EXPECT_TRUE(pack.UnlockLevelItem(tables.Pack(3000).levelList[1]));
  EXPECT_TRUE(pack.IsChallengeAvailable());
  EXPECT_TRUE(pack.HasNewChallenge());
  ASSERT_NE(pack.GetLevelItem(3000, 2), nullptr);
  // The challenge's first level was never unlocked, so the pack counts as locked.
  EXPECT_TRUE(pack.LevelPackLocked(3000));

  pack.TouchedLevelItem(2000, 1);
  EXPECT_FALSE(pack.HasNewQuest());
  pack.TouchedLevelItem(2000, 99);  // missing records are ignored

  PDLevelItem* first = pack.GetLevelItem(1000, 1);
  first->IsLocked = true;
  EXPECT_TRUE(pack.LevelPackLocked(1000));
  // Cleared again so that the next check depends on the hidden flag alone; either flag on the
  // first level makes the pack count as locked.
  first->IsLocked = false;
  first->IsHidden = true;
  EXPECT_TRUE(pack.LevelPackLocked(1000));

  EXPECT_TRUE(pack.RemoveLevelItem(3000, 2));  // the last record takes the pack with it
  EXPECT_EQ(pack.GetLevelPack(3000), nullptr);
  EXPECT_FALSE(pack.RemoveLevelItem(3000, 2));
  EXPECT_TRUE(pack.RemoveLevelPack(2000));
  EXPECT_FALSE(pack.RemoveLevelPack(2000));
  EXPECT_NE(pack.GetLevelPack(1000), nullptr);
}

TEST_F(PDPackTest, ActiveLevelFollowsTheRecordsWhenListsGrow) {
  pack.UnlockLevelPack(1000);
  const GDLevelPack& story = tables.Pack(1000);
  pack.SetActiveLevel(story, story.levelList[0]);
  // Making a level active also counts as seeing it, so its new mark goes.
  EXPECT_FALSE(pack.GetLevelItem(1000, 1)->IsNew);
  EXPECT_EQ(pack.GetActiveLevel().LevelStatus, LevelStatusInfo::Status::Started);
  // Winning unlocks more levels and packs; the active record must stay the real one.
  for (const GDLevelItem& l : story.levelList) pack.UnlockLevelItem(l);
  pack.UnlockLevelPack(2000);
  pack.UnlockLevelPack(3000);
  // The unlocks can move both lists in memory, so the active level is compared with freshly looked
  // up records. A pointer stored once would be left behind.
  EXPECT_EQ(pack.GetActiveLevel().pdLevelItem, pack.GetLevelItem(1000, 1));
  EXPECT_EQ(pack.GetActiveLevel().pdLevelPack, pack.GetLevelPack(1000));

  // This is a copy, so it keeps the old links whatever the next call does.
  LevelStatusInfo before = pack.GetActiveLevel();
  GDLevelItem unknown = story.levelList[0];
  unknown.Id = 77;
  pack.SetActiveLevel(story, unknown);  // no record: nothing happens
  EXPECT_EQ(pack.GetActiveLevel().gdLevelItem, before.gdLevelItem);
}

TEST_F(PDPackTest, LanternUnlockWithPaperGoldAndVideos) {
  pack.Paper.ResetValueTo(150);
  pack.Gold.ResetValueTo(19);
  // These pointers are used until the end of the test, so creating further lanterns must not move
  // the entries that already exist.
  PDGDLanternItem* paper = pack.Lantern.GetLantern(50000101, true);
  PDGDLanternItem* gold = pack.Lantern.GetLantern(50000202, true);
  PDGDLanternItem* ads = pack.Lantern.GetLantern(50000302, true);
  ASSERT_TRUE(paper && gold && ads);
  EXPECT_TRUE(paper->pdData->IsHidden);

  EXPECT_TRUE(pack.HasSufficientResourceToUnlock(*paper->gdData));
  EXPECT_FALSE(pack.HasSufficientResourceToUnlock(*gold->gdData));
  // The price is 100 paper, which leaves 50 of the 150. The upgrade value then starts at 100, the
  // lower end of this lantern's range.
  EXPECT_TRUE(pack.UnlockWithResouce(*paper));
  EXPECT_EQ(pack.Paper.Value(), 50);
  EXPECT_FALSE(paper->pdData->IsHidden || paper->pdData->IsLocked || paper->pdData->IsNew);
  EXPECT_EQ(paper->pdData->UpgradeApplied, 100);
  EXPECT_FALSE(pack.UnlockWithResouce(*gold));  // 19 gold < 20
  // A refused unlock leaves the record as it was, still hidden.
  EXPECT_TRUE(gold->pdData->IsHidden);

  tables.adsReady = false;
  EXPECT_FALSE(pack.HasSufficientResourceToUnlock(*ads->gdData));
  // Each call counts as one watched video: the first already shows the lantern, and only the third
  // unlocks it. That no video is ready affects the query above, not this count.
  for (int call = 1; call <= 3; ++call) {
    EXPECT_TRUE(pack.UnlockWithResouce(*ads));
    EXPECT_FALSE(ads->pdData->IsHidden) << call;
    EXPECT_EQ(ads->pdData->IsLocked, call < 3) << call;
  }
  PDGDLanternItem* none = pack.Lantern.GetLantern(50000401, true);
  EXPECT_FALSE(pack.UnlockWithResouce(*none));

  int32_t first = 0;
  // Only the paper and video lanterns are available, as the gold one was refused.
  EXPECT_EQ(pack.Lantern.AvailableLantern(first), 2);
  EXPECT_EQ(first, 50000101);
}

TEST_F(PDPackTest, UpgradeGainScalesTheEightModifiers) {
  struct Case { int32_t id, applied; float x; };
  // Paper lantern: element level 1 (gain 0.5), range 100..300; Ads lantern: level 3 (0.3), 3..10.
  for (const Case& c : {Case{50000101, 100, 1.0f}, Case{50000101, 200, 1.25f}, Case{50000101, 300, 1.5f},
                        Case{50000302, 10, 1.3f}, Case{50000202, 999, 1.0f} /* span 0: table values */}) {
    PDGDLanternItem* l = pack.Lantern.GetLantern(c.id, true);
    l->pdData->UpgradeApplied = c.applied;
    l->UpdateData();
    // The table item stays unchanged and UpdateData fills a separate active copy. Scaling the
    // table itself would compound with every update.
    const GDLanternItem& t = *l->gdData;
    const GDLanternItem& a = l->gdActive;
    EXPECT_FLOAT_EQ(a.Damage, t.Damage * c.x) << c.id << " " << c.applied;
    EXPECT_FLOAT_EQ(a.DamagePercent, t.DamagePercent * c.x);
    EXPECT_FLOAT_EQ(a.ReloadPercent, t.ReloadPercent * c.x);
    EXPECT_FLOAT_EQ(a.RangePercent, t.RangePercent * c.x);
    EXPECT_FLOAT_EQ(a.PoisonDuration, t.PoisonDuration * c.x);
    EXPECT_FLOAT_EQ(a.PoisonDamage, t.PoisonDamage * c.x);
    EXPECT_FLOAT_EQ(a.SlowDuration, t.SlowDuration * c.x);
    EXPECT_FLOAT_EQ(a.SlowPercent, t.SlowPercent * c.x);
    // Special type and codes are copied as they are; scaling would turn them into different codes.
    EXPECT_EQ(a.SpecialType, t.SpecialType);
    EXPECT_EQ(a.SpecialCode3, t.SpecialCode3);
  }
}

TEST_F(PDPackTest, LanternLinksSurviveGrowthCopiesAndReload) {
  for (int i = 0; i < 40; ++i) pack.Lantern.GetLantern(60000000 + i, true);  // forces reallocations
  PDGDLanternItem* l = pack.Lantern.GetLantern(60000000, false);
  ASSERT_NE(l, nullptr);
  // The link points into the vector, so it has to be set again whenever growth moves the records.
  EXPECT_EQ(l->pdData, &pack.Lantern.DataList[0]);
  EXPECT_EQ(l->gdData, nullptr);  // no table item: plain record
  PDPack copy = pack;
  // A copied pack must link to its own list; links carried over unchanged would still point into
  // the original.
  EXPECT_EQ(copy.Lantern.GetLantern(60000039, false)->pdData, &copy.Lantern.DataList.back());
  EXPECT_TRUE(copy.Lantern.DeleteLantern(60000000));
  EXPECT_FALSE(copy.Lantern.DeleteLantern(60000000));
  // Deleting the first record shifts the others down, so 60000001 now sits at index 0 and its link
  // must follow.
  EXPECT_EQ(copy.Lantern.GetLantern(60000001, false)->pdData, &copy.Lantern.DataList[0]);
}

TEST_F(PDPackTest, Slots) {
  PDSlotPack& s = pack.Slot;
  // Slot ids run from 100 to 104, so 105 and 99 are just outside on either side.
  EXPECT_FALSE(s.UnlockedSlotItem(105));
  EXPECT_FALSE(s.UnlockedSlotItem(99));
  EXPECT_TRUE(s.UnlockedSlotItem(102));
  s.GetSlotItem(102)->IsNew = false;  // the player saw it
  EXPECT_TRUE(s.UnlockedSlotItem(102));
  EXPECT_FALSE(s.GetSlotItem(102)->IsNew);  // a second unlock changes nothing
  EXPECT_EQ(s.SlotCount(), 1);
  EXPECT_TRUE(s.UnlockedSlotItem(100));
  EXPECT_EQ(s.GetSlotItem(7), nullptr);

  s.SetLanterns(11, 12, 13, 14, 15);
  int32_t a, b, c, d, e;
  s.GetLanterns(a, b, c, d, e);
  // Only slots 100 and 102 are unlocked, so the first and third lanterns stay and the other three
  // become -1.
  EXPECT_EQ((std::vector<int32_t>{a, b, c, d, e}), (std::vector<int32_t>{11, -1, 13, -1, -1}));
  EXPECT_EQ(s.LanternCount(), 2);
  EXPECT_TRUE(s.IsLanternEquiped(13));
  EXPECT_FALSE(s.IsLanternEquiped(12));  // in a hidden slot

  s.Reset();
  EXPECT_EQ(s.SlotCount(), 0);
  EXPECT_TRUE(s.GetSlotItemByIndex(2)->IsHidden);
  EXPECT_EQ(s.GetSlotItemByIndex(2)->LanternId, -1);
  EXPECT_FALSE(s.IsLanternEquiped(13));
}

TEST_F(PDPackTest, MenuFlags) {
  EXPECT_FALSE(pack.IsMenuVisible(MenuVisibilityType::Energy));
  pack.SetMenuVisible(MenuVisibilityType::Energy, true);
  EXPECT_TRUE(pack.IsMenuVisible(MenuVisibilityType::Energy));
  pack.SetMenuVisible(MenuVisibilityType::Last, true);  // not a flag
  EXPECT_FALSE(pack.IsMenuVisible(MenuVisibilityType::Last));
  // Setting Last must not lengthen the list, whose twelve entries stand for the real flags.
  EXPECT_EQ(pack.MenuVisibilityList.size(), 12u);
}

TEST_F(PDPackTest, DailyRewardClaimsOncePerDayAndPaysTheDueDay) {
  PDClockPin clock(900000000);
  GDDailyRewardPack schedule;
  // One entry per day, paid in order: the number of rewards already claimed is the index of the
  // next one.
  schedule.DailyRewardList = {{static_cast<int32_t>(DailyRewardType::Paper), 200},
                              {static_cast<int32_t>(DailyRewardType::EnergyRecharge), 302},
                              {static_cast<int32_t>(DailyRewardType::Lantern), 50000302},
                              {static_cast<int32_t>(DailyRewardType::EnergyLimit), 204}};
  schedule.itemCount = 4;
  PDDailyRewardPack& state = *pack.DailyReward;
  EXPECT_TRUE(state.CheckCanClaim());  // never claimed
  EXPECT_EQ(state.ItemState(schedule, 0), DailyRewardState::S2_CanClaim);
  EXPECT_EQ(state.ItemState(schedule, 1), DailyRewardState::S4_FutureClaimable);

  EXPECT_TRUE(pack.ClaimDailyReward(schedule));
  EXPECT_EQ(pack.Paper.Value(), 200);
  EXPECT_EQ(state.RewardClaimed, 1);
  EXPECT_EQ(state.LastRewardClaimDT, 900000000);
  EXPECT_FALSE(pack.ClaimDailyReward(schedule));  // same day
  state.CheckCanClaim();
  EXPECT_EQ(state.ItemState(schedule, 0), DailyRewardState::S1_Claimed);
  EXPECT_EQ(state.ItemState(schedule, 1), DailyRewardState::S3_NextClaim);
  clock.Advance(86400);
  // No seconds are left at exactly 86400, yet the claim opens only one second later, when the
  // result turns to -1. That is why the later steps advance by 86401.
  EXPECT_EQ(state.CalculateSecondsToReward(), 0);
  EXPECT_FALSE(state.CheckCanClaim());  // exactly one day is not more than a day
  clock.Advance(1);
  EXPECT_EQ(state.CalculateSecondsToReward(), -1);
  EXPECT_TRUE(pack.ClaimDailyReward(schedule));
  // Code 302 adds 0.1 to the rate of 0.5, so the claim also recalculates the energy values.
  EXPECT_FLOAT_EQ(pack.Energy.RechargeRate, 0.6f);

  clock.Advance(86401);
  EXPECT_TRUE(pack.ClaimDailyReward(schedule));
  // Looked up without creating it, so the claim itself must have added the lantern.
  const PDGDLanternItem* lantern = pack.Lantern.GetLantern(50000302, false);
  ASSERT_NE(lantern, nullptr);
  EXPECT_FALSE(lantern->pdData->IsHidden);
  clock.Advance(86401);
  EXPECT_TRUE(pack.ClaimDailyReward(schedule));
  EXPECT_EQ(pack.Energy.MaxEnergy, 110.0f);
  clock.Advance(86401);
  EXPECT_FALSE(pack.ClaimDailyReward(schedule));  // the schedule is used up
  EXPECT_EQ(state.RewardClaimed, 4);
}

TEST_F(PDPackTest, GoldRefillOfEnergy) {
  struct Case { float energy; int32_t gold; bool strict, ok; int32_t goldAfter; };
  // Strict demands more gold than the price, so 50 fails against 50 and 51 passes with 1 left. At
  // 40 energy the price is 30, one more than the player has. A price of 0 still fails when strict,
  // because 0 is not more than 0.
  const Case cases[] = {
      {0, 50, false, true, 0},   {0, 50, true, false, 50},  {0, 51, true, true, 1},
      {40, 29, false, false, 29}, {99.5f, 0, false, true, 0}, {99.5f, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    PDClockPin clock(100000);
    PDPack p = PDPack::CreateNew(tables.Catalogue());
    p.Energy.Energy = c.energy;
    p.Energy.lastRechargeTime = 99000;
    p.Gold.ResetValueTo(c.gold);
    EXPECT_EQ(p.TopupEnergyWithGold(c.strict), c.ok) << c.energy << " " << c.gold << " " << c.strict;
    EXPECT_EQ(p.Gold.Value(), c.goldAfter);
    EXPECT_EQ(p.Energy.Energy, c.ok ? 100.0f : c.energy);
    // A refill for gold leaves the recharge clock alone, unlike Topup, which moves it to now when
    // it fills the pack.
    EXPECT_EQ(p.Energy.lastRechargeTime, 99000);
  }
}

TEST(PDMigration, Version100MovesBestResultsAside) {
  PDPack p;
  p.Version = 100;
  PDLevelPack lp;
  lp.Id = 1000;
  PDLevelItem* item = lp.GetLevel(1, true);
  item->HiScore = 3120;
  item->LevelPlaytime = 184.5f;
  item->Rank = 4;
  // The list stores a copy, so the item has to be filled in before this line.
  p.LevelPackList.push_back(lp);
  EXPECT_TRUE(PDMigration::Migrate(p));
  const PDLevelItem& m = p.LevelPackList[0].DataList[0];
  EXPECT_EQ(p.Version, 101);
  EXPECT_EQ(m.PrevHiScore, 3120);
  EXPECT_EQ(m.PrevLevelPlaytime, 184.5f);
  EXPECT_EQ(m.PrevRank, 4);
  EXPECT_EQ(m.HiScore, 0);
  EXPECT_EQ(m.LevelPlaytime, 0);
  EXPECT_EQ(m.Rank, 0);

  // Only version 100 is migrated. Older, current and newer packs must come back unchanged, as a
  // second run would overwrite the saved best results with the new ones.
  for (int32_t version : {99, 101, 102}) {
    PDPack other = p;
    other.Version = version;
    other.LevelPackList[0].DataList[0].HiScore = 5;
    EXPECT_FALSE(PDMigration::Migrate(other));
    EXPECT_EQ(other.Version, version);
    EXPECT_EQ(other.LevelPackList[0].DataList[0].HiScore, 5);
  }
}

}  // namespace
}  // namespace ug
