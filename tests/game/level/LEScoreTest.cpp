// End of level: score inputs, the player's level record and save, the damage score,
// the star bonus and the reward list.
#include <gtest/gtest.h>

#include <memory>

#include "game/data/GDCreature.h"
#include "game/level/LEManagerScore.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDManager.h"
#include "tests/game/level/LevelRunnerFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;
using ugtest::LevelStart;
using ugtest::Start;
using ugtest::Step;

namespace {

// Plays short levels with a player-data manager behind the host and checks what the end of a level
// leaves there. The manager works on a catalogue whose lookups find nothing and on a temporary
// folder, so the expected values come from the script and the level record alone. The fixture
// makes level 1 of pack 1000 the active level before a test builds its runner; when the level
// ends, the runner works out the score and stars, updates that record and saves. Further tests
// check the star bonus and the element multipliers as plain calculations.
PDCatalogue EmptyCatalogue() {
  PDCatalogue c;
  c.levelPack = [](int32_t) -> const GDLevelPack* { return nullptr; };
  c.lanternItem = [](int32_t) -> const GDLanternItem* { return nullptr; };
  c.canShowRewardAds = [] { return false; };
  return c;
}

class ScoreTest : public ugtest::LevelRunnerTest {
 protected:
  void SetUp() override {
    LevelRunnerTest::SetUp();
    pd = std::make_unique<PDManager>(EmptyCatalogue(), dir.Path());
    pd->pdData = PDPack::CreateNew(EmptyCatalogue());
    PDLevelPack pack;
    pack.Id = 1000;
    pd->pdData.LevelPackList.push_back(pack);
    // Taken from the pack in the list, not from the local one, which was copied: the tests must
    // look at the record the runner writes to.
    record = pd->pdData.LevelPackList.back().GetLevel(1, true);
    level.ParentId = 1000;
    level.Id = 1;
    level.LEFilename = "unused.bin";
    pd->pdData.activeLevel.InitCoreInfo(record, &level, nullptr, nullptr);
    host.pd = pd.get();
  }
  void TearDown() override {
    // The host lets go of the manager before it is destroyed, so nothing in the base class's
    // clean-up can reach it through the host.
    host.pd = nullptr;
    pd.reset();
    LevelRunnerTest::TearDown();
  }

  // Declared before pd and therefore destroyed after it, so the save folder outlives the manager
  // that writes to it.
  ugtest::TempDir dir;
  std::unique_ptr<PDManager> pd;
  GDLevelItem level;
  // Points into pd's data and is valid just as long as pd.
  PDLevelItem* record = nullptr;
};

TEST_F(ScoreTest, AFlawlessWinWithTheDefaultMaximumScoresThreeStarsAndIsSaved) {
  // A maximum of -1 keeps the default of 10, so 10 health is full health and earns the whole
  // health score and three stars.
  Build({LevelStart().Next(2).HP(10).MaxHP(-1).Mana(30), Step(2, 0, 1)});
  Frames(3);
  ASSERT_TRUE(runner->IsLevelCompleted());
  const LevelStatusInfo& lsi = *runner->LevelStatus();
  EXPECT_EQ(lsi.LevelStatus, LevelStatusInfo::Status::Won);
  EXPECT_FLOAT_EQ(lsi.totalTrunkHP, 10);
  EXPECT_FLOAT_EQ(lsi.ScoreHP, 2000);
  EXPECT_EQ(lsi.starCount, 3);
  EXPECT_FLOAT_EQ(lsi.remainingMana, 30);
  EXPECT_EQ(record->StarsAchieved, 3);
  EXPECT_EQ(record->HiScore, lsi.TotalScore());
  EXPECT_EQ(record->Rank, static_cast<int32_t>(lsi.Ranking));
  EXPECT_EQ(record->TrunkHPLeft, 10);
  EXPECT_TRUE(record->HasCompleted);
  EXPECT_EQ(record->GameStarted, 1);
  EXPECT_EQ(record->GameWon, 1);
  EXPECT_EQ(host.analytics.back(), "complete:1000:1:" + std::to_string(lsi.TotalScore()));

  // A second manager on the same folder reads the save from disk, which shows that the values were
  // written and not just changed in memory.
  PDManager reread(EmptyCatalogue(), dir.Path());
  ASSERT_TRUE(reread.Load());
  const PDLevelItem* saved = reread.pdData.GetLevelItem(1000, 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->HiScore, lsi.TotalScore());
  EXPECT_EQ(saved->StarsAchieved, 3);
}

TEST_F(ScoreTest, ALostLevelHasNoBaseScoreNoHealthBonusAndNoStars) {
  Build({LevelStart().Next(2).Mana(30), Step(2, 0, -1)});
  Frames(1);
  runner->TrunkTakeDamage(10);
  const LevelStatusInfo& lsi = *runner->LevelStatus();
  EXPECT_EQ(lsi.LevelStatus, LevelStatusInfo::Status::Lost);
  EXPECT_FLOAT_EQ(lsi.ScoreBase, 0);
  EXPECT_FLOAT_EQ(lsi.ScoreHP, 0);
  EXPECT_EQ(lsi.starCount, 0);
  EXPECT_EQ(record->GameLost, 1);
  EXPECT_FALSE(record->HasCompleted);
  // No base score and no health bonus are left, so the 30 starting mana make up the whole total.
  EXPECT_EQ(record->HiScore, 30);  // the mana bonus alone; a lost attempt still counts
  EXPECT_EQ(host.analytics.back(), "fail:1000:1:30");
}

TEST_F(ScoreTest, EqualScoresReplaceTheBestOnlyWithAShorterPlayTime) {
  // Against a best of 100 in 50 s: 120 wins although it took 80 s, an equal 100 wins in 40 s but
  // not in 50 or 60, and 90 loses even in 10 s.
  struct Case {
    int32_t storedScore;
    float storedTime;
    float score, time;
    bool replaced;
  } cases[] = {{100, 50, 120, 80, true}, {100, 50, 100, 40, true}, {100, 50, 100, 50, false},
               {100, 50, 100, 60, false}, {100, 50, 90, 10, false}};
  Build({Start(2), Step(2, 0, -1)});
  Frames(1);
  for (const Case& c : cases) {
    PDLevelItem pdli;
    pdli.HiScore = c.storedScore;
    pdli.LevelPlaytime = c.storedTime;
    LevelStatusInfo lsi;
    // The other parts of the score stay at their initial values, so the total equals this number.
    lsi.ScoreBase = c.score;
    lsi.levelPlaytime = c.time;
    runner->UpdatePDLevelItemIfBetter(pdli, lsi);
    EXPECT_EQ(pdli.HiScore, c.replaced ? static_cast<int32_t>(c.score) : c.storedScore)
        << c.score << " in " << c.time;
    EXPECT_FLOAT_EQ(pdli.LevelPlaytime, c.replaced ? c.time : c.storedTime);
  }
}

TEST_F(ScoreTest, ALevelWithoutACatalogueEntryCountsAsAChallengeAndSavesNothing) {
  // Clears the active level that SetUp had put in place.
  pd->pdData.activeLevel.InitCoreInfo(nullptr, nullptr, nullptr, nullptr);
  Build({Start(2), Step(2, 0, 1)});
  Frames(3);
  ASSERT_TRUE(runner->IsLevelCompleted());
  EXPECT_EQ(runner->LevelStatus()->Level, LevelType::Challenge);
  EXPECT_FALSE(pd->HasSave());
  // The record from SetUp still exists but is no longer the active one, so it must stay untouched.
  EXPECT_EQ(record->GameStarted, 0);
}

TEST(StarBonus, ScalesGoldAndPaperWithTheirCaps) {
  // Two stars add 40 % and three add 100 %, up to a cap. Paper 200 gains 60 instead of 80 at two
  // stars and 120 instead of 200 at three; gold 20 gains 8 instead of 20. None or one star adds
  // nothing, and 7 stars count as three.
  struct Case {
    bool gold;
    int32_t value, stars, expected;
  } cases[] = {{false, 50, 3, 100}, {false, 200, 3, 320}, {false, 100, 2, 140}, {false, 200, 2, 260},
               {true, 10, 2, 14},   {true, 5, 2, 7},      {true, 5, 3, 10},     {true, 20, 3, 28},
               {true, 10, 1, 10},   {false, 10, 0, 10},   {false, 10, 7, 20}};
  for (const Case& c : cases) {
    const int32_t got = c.gold ? LEManager::ScaleGoldRewardWithStar(c.value, c.stars)
                               : LEManager::ScalePaperRewardWithStar(c.value, c.stars);
    EXPECT_EQ(got, c.expected) << (c.gold ? "gold " : "paper ") << c.value << " at " << c.stars;
  }
}

TEST(DamageScore, ElementMultipliersFollowTheSlottedLanterns) {
  LEManagerScore score;
  // With no lanterns slotted the damage counts as it is, for every element.
  score.InitFromCounts(0, 0, 0, 0);
  for (float m : score.scoreMultiplier) EXPECT_FLOAT_EQ(m, 1);
  // A base of 1 and the lanterns' terms are summed and divided by n + 1. The first multiplier is
  // (1 + 1.2 + 1.2) / 4 = 0.85; the lantern of another element makes the divisor larger without
  // adding a term.
  score.InitFromCounts(3, 1, 1, 0);  // one lantern of another element counts in n only
  EXPECT_FLOAT_EQ(score.scoreMultiplier[0], (1 + 1.2f + 1.2f) / 4);
  EXPECT_FLOAT_EQ(score.scoreMultiplier[1], (1 + 1 + 1.2f) / 4);
  EXPECT_FLOAT_EQ(score.scoreMultiplier[2], (1 + 0.8f + 1) / 4);
  EXPECT_FLOAT_EQ(score.scoreMultiplier[3], (1 + 1.2f + 0.8f) / 4);
}

class Creature : public LECreatureHooks {
 public:
  // Sets the element and leaves the other creature data at their defaults, as the damage score is
  // what is tested.
  explicit Creature(int element) { data.ElementalType = element; }
  const GDCreatureItem* GetCreatureData() const override { return &data; }
  bool IsStateActive() const override { return true; }
  engine::Vector3 GetPosition() const override { return engine::Vector3(0.0f); }
  void SetCurse(float) override {}
  GDCreatureItem data;
};

TEST_F(ScoreTest, WithoutLanternsTheDamageScoreIsTheDamageDealt) {
  Build({Start(2), Step(2, 0, -1)});
  Frames(1);
  Creature fire(2), special(4);
  runner->Score().TallyScore(&fire, 12.5f);
  // Element 4 is tallied like the rest: 12.5 + 2.5 gives 15.
  runner->Score().TallyScore(&special, 2.5f);
  EXPECT_FLOAT_EQ(runner->Economy().Score(), 15);
}

// An unlock for the reward list.
class Unlock : public LE, public LEUnlockHooks {
 public:
  // The base class is built before the members, so it gets a static record that exists already;
  // the unlocks share it, as their values come from the overrides.
  Unlock(ItemUnlockType type, int32_t id, int32_t value) : LE(record_), type_(type), id_(id), value_(value) {}
  ItemUnlockType GetItemType() const override { return type_; }
  int32_t GetItemId() const override { return id_; }
  int32_t GetItemValue() const override { return value_; }

 private:
  static inline GDLEItem record_{};
  ItemUnlockType type_;
  int32_t id_, value_;
};

TEST_F(ScoreTest, RewardListKeepsTheHighestTowerPerFamilyAndPaysTheStarBonus) {
  Unlock gold(ItemUnlockType::Gold, 0, 10), paper(ItemUnlockType::Paper, 0, 50), paper2(ItemUnlockType::Paper, 0, 25);
  Unlock pea1(ItemUnlockType::Tower, 1000101, 0), pea3(ItemUnlockType::Tower, 1000103, 0),
      slow1(ItemUnlockType::Tower, 1000201, 0), pea2(ItemUnlockType::Tower, 1000102, 0);
  Build({Start(2), Step(2, 0, 1)});
  Frames(1);
  LEManagerList& list = runner->List();
  // The towers of one family are added as 101, 103, 102, so neither the first nor the last one
  // added is the highest.
  for (LE* u : std::initializer_list<LE*>{&pea1, &gold, &pea3, &slow1, &paper, &pea2, &paper2})
    list.AddItemUnlockedForRewardScreen(u);
  int32_t g = -1, p = -1;
  // Sums over the list: the two paper unlocks give 50 + 25.
  list.GetTotalPaperAndGoldReward(g, p);
  EXPECT_EQ(g, 10);
  EXPECT_EQ(p, 75);
  list.KeepHighestTowerOnUnlockedList();
  // Seven unlocks less the two lower towers of the first family; the others keep their order, so
  // gold moves up to the front.
  ASSERT_EQ(list.GetItemUnlockedForRewardScreenCount(), 5);
  EXPECT_EQ(list.GetItemUnlockedForRewardScreen(0), &gold);
  EXPECT_EQ(list.GetItemUnlockedForRewardScreen(1), &pea3);
  EXPECT_EQ(list.GetItemUnlockedForRewardScreen(2), &slow1);
  // One past the last entry gives null.
  EXPECT_EQ(list.GetItemUnlockedForRewardScreen(5), nullptr);

  Frames(2);  // a flawless win: three stars
  ASSERT_TRUE(runner->IsLevelCompleted());
  // Three stars double the base up to the cap: gold 10 + 8 = 18, paper 75 + 75 = 150.
  EXPECT_EQ(record->GoldCollected, 18);
  EXPECT_EQ(record->PaperCollected, 150);
  // The unlocks paid the base amounts; the runner adds the bonus on top.
  EXPECT_EQ(pd->pdData.Gold.Value(), 8);
  EXPECT_EQ(pd->pdData.Paper.Value(), 75);
}

}  // namespace
