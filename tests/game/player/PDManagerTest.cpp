/*
 * Drives PDManager against real save files in a temporary folder and checks what a load makes of
 * them. A sample player is saved, then read back by a second manager, so only what reached the
 * disk counts. Damaged and older saves come from fixture files, which a disabled test builds from
 * the same sample. A readable save with a wrong digest or check word is loaded and flagged, an
 * unreadable one is moved aside in favour of the backup or a new game, and out-of-range values are
 * clamped or dropped.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/codec/FieldsEqual.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/GDLoader.h"
#include "game/player/PDClock.h"
#include "game/player/PDManager.h"
#include "PDTestData.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(UG_SOURCE_DIR) / "tests/fixtures/player";
// The pinned time also ends up in the name of a save that was moved aside, so changing it means
// changing the expected file name further down.
constexpr int64_t kNow = 850000000;

// An unreadable file and an empty one both come back as an empty vector.
std::vector<uint8_t> Bytes(const fs::path& p) {
  auto b = engine::ReadFile(p);
  return b ? *b : std::vector<uint8_t>{};
}

// A player with some progress: currencies, slots, a played level, a lantern, energy codes.
PDPack SampleProgress(const pdtest::Tables& tables, int32_t version) {
  PDPack p = PDPack::CreateNew(tables.Catalogue());
  // The version is a parameter so that the same progress can be written both as a current save and
  // as one that still needs migrating.
  p.Version = version;
  p.UnlockLevelPack(1000);
  p.UnlockLevelItem(tables.Pack(1000).levelList[1]);
  // The pointer is taken after both unlocks because adding records can move the ones already in
  // the list.
  PDLevelItem* played = p.GetLevelItem(1000, 1);
  played->HasCompleted = true;
  played->StarsAchieved = 3;
  played->HiScore = 3120;
  played->LevelPlaytime = 184.25f;
  played->Rank = 4;
  p.Gold.ResetValueTo(500);
  p.Paper.ResetValueTo(1200);
  p.SlotCount.ResetValueTo(2);
  p.Slot.UnlockedSlotItem(100);
  p.Slot.UnlockedSlotItem(101);
  // The two slots have to be unlocked first: a lantern given to a hidden slot is stored as -1.
  p.Slot.SetLanterns(50000101, -1, -1, -1, -1);
  p.Lantern.GetLantern(50000101, true)->pdData->IsHidden = false;
  p.Energy.AddRewardCode(204);
  p.Energy.CalculateEnergyLimitAndRate();
  // Set after the recalculation, which raises the limit to 110 for code 204. 37.5 has an exact
  // float value, so the tests can compare it with plain equality.
  p.Energy.Energy = 37.5f;
  p.SetMenuVisible(MenuVisibilityType::Energy, true);
  p.LastSaveTime = 0x0102030405060708LL;  // a marker the fixtures flip a byte of
  p.UpdateHash();
  return p;
}

// Finds a little-endian int32 in a byte buffer; -1 unless it occurs exactly once.
long FindUnique(const std::vector<uint8_t>& bytes, const void* pattern, size_t n) {
  long found = -1;
  // Written as a sum because size minus n would wrap around for a buffer shorter than the pattern.
  for (size_t i = 0; i + n <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, pattern, n) == 0) {
      // A second match makes the place ambiguous, and patching the wrong one would damage some
      // other field of the fixture.
      if (found >= 0) return -1;
      found = static_cast<long>(i);
    }
  return found;
}

// Gives each test a pinned clock, its own tables and an empty folder. The members are built in
// this order and destroyed in reverse, after the managers that a test holds as locals.
class PDManagerTest : public ::testing::Test {
 protected:
  // Many tests provoke warnings on purpose. Only the console is silenced, LogCapture still sees
  // the lines, and TearDown turns it back on because the setting outlives the test object.
  void SetUp() override { engine::SetLogConsoleEnabled(false); }
  void TearDown() override { engine::SetLogConsoleEnabled(true); }
  // Copies the fixture under the name the manager reads, so the file in the source tree is never
  // changed by a load that rewrites the save.
  void UseFixture(const std::string& name) {
    ASSERT_TRUE(fs::exists(kFixtures / name)) << name;
    fs::copy_file(kFixtures / name, dir / "pddata.bin");
  }
  // Each call gives a fresh manager on the same folder, so a second one knows only what the first
  // has written.
  PDManager Manager() { return PDManager(tables.Catalogue(), dir.Path()); }

  PDClockPin clock{kNow};
  pdtest::Tables tables;
  ugtest::TempDir dir;
};

// Writes the fixture files. Run with --gtest_also_run_disabled_tests to regenerate.
TEST_F(PDManagerTest, DISABLED_GenerateFixtures) {
  fs::create_directories(kFixtures);
  auto write = [](const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  };
  PDPack current = SampleProgress(tables, 101);
  ASSERT_TRUE(GDLoader::SaveGameData(current, (kFixtures / "pddata_v101.bin").string()));
  ASSERT_TRUE(GDLoader::SaveGameData(SampleProgress(tables, 100), (kFixtures / "pddata_v100.bin").string()));
  // Saving over an existing fixture leaves a backup next to it. The error code overload lets the
  // removal pass quietly when there is none.
  std::error_code ec;
  fs::remove(engine::BackupPathFor(kFixtures / "pddata_v101.bin"), ec);
  fs::remove(engine::BackupPathFor(kFixtures / "pddata_v100.bin"), ec);

  const std::vector<uint8_t> file = Bytes(kFixtures / "pddata_v101.bin");
  // One byte of the body flipped (inside LastSaveTime), digest left as it was.
  std::vector<uint8_t> flipped = file;
  const int64_t marker = current.LastSaveTime;
  const long at = FindUnique(flipped, &marker, sizeof marker);
  ASSERT_GE(at, 0);
  // The marker's first byte in memory goes from 08 to 48 on a little-endian machine. No test looks
  // at LastSaveTime, so the digest alone gives the change away.
  flipped[static_cast<size_t>(at)] ^= 0x40;
  write(kFixtures / "pddata_flipped_byte.bin", flipped);

  // Gold's complement word raised, digest recomputed so only the protected check fails.
  std::vector<uint8_t> body(file.begin(), file.end() - 32);
  const int32_t h1 = current.Gold._valueH1;
  const long h1At = FindUnique(body, &h1, sizeof h1);
  ASSERT_GE(h1At, 0);
  // The word holds the complement of the shifted value, so this one reads back as 90000 while the
  // other check still says 500.
  const int32_t raised = ~(90000 << ProtectedInt::ValueShift);
  std::memcpy(body.data() + h1At, &raised, sizeof raised);
  ASSERT_TRUE(GDLoader::SaveBody(body, (kFixtures / "pddata_gold_h1.bin").string()));
  fs::remove(engine::BackupPathFor(kFixtures / "pddata_gold_h1.bin"), ec);

  // Half a file cannot be parsed as a save, unlike the two altered ones above, which still load.
  write(kFixtures / "pddata_truncated.bin", std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(file.size() / 2)));
  write(kFixtures / "pddata_empty.bin", {});
}

TEST_F(PDManagerTest, FirstStartCreatesAndWritesANewSave) {
  PDManager m = Manager();
  EXPECT_FALSE(m.HasSave());
  EXPECT_TRUE(m.LoadOrCreate(1000));
  EXPECT_TRUE(m.HasSave());
  EXPECT_FALSE(m.hasBeenHeecked);

  // A second manager proves that the new game was written to disk and that its digest and check
  // values hold.
  PDManager again = Manager();
  ASSERT_TRUE(again.Load());
  EXPECT_FALSE(again.hasBeenHeecked);
  EXPECT_EQ(again.GetData().LevelPackList, m.GetData().LevelPackList);
  EXPECT_EQ(again.GetData().Slot, m.GetData().Slot);
}

TEST_F(PDManagerTest, SaveAndLoadKeepEverySavedField) {
  PDManager m = Manager();
  m.pdData = SampleProgress(tables, 101);
  m.pdData.DailyReward->RewardClaimed = 3;
  m.pdData.DailyReward->LastRewardClaimDT = kNow - 10;
  ASSERT_TRUE(m.Save());
  PDManager loaded = Manager();
  // Moving the clock between save and load lets the start-up time added by the load be told apart
  // from the ones that were saved.
  clock.Advance(7);
  ASSERT_TRUE(loaded.Load());
  const PDPack& a = m.GetData();
  const PDPack& b = loaded.GetData();
  EXPECT_FALSE(loaded.hasBeenHeecked);
  EXPECT_EQ(b.Gold.Value(), 500);
  EXPECT_EQ(b.Paper.Value(), 1200);
  EXPECT_EQ(b.SlotCount.Value(), 2);
  EXPECT_EQ(b.LevelPackList, a.LevelPackList);
  EXPECT_EQ(b.Slot, a.Slot);
  EXPECT_EQ(b.Lantern, a.Lantern);
  EXPECT_EQ(b.MenuVisibilityList, a.MenuVisibilityList);
  EXPECT_EQ(*b.DailyReward, *a.DailyReward);
  EXPECT_EQ(b.Energy.UpgradeCodeList, a.Energy.UpgradeCodeList);
  EXPECT_EQ(b.Energy.Energy, 37.5f);
  EXPECT_EQ(b.Energy.MaxEnergy, 110.0f);
  EXPECT_EQ(b.Energy.LastStartupTime.back(), kNow + 7);  // start-up recorded
  EXPECT_TRUE(b.Energy.isVerified);
  EXPECT_EQ(b.timeShownInstitialAd, -300.0f);
  ASSERT_NE(b.Lantern.dLantern.count(50000101), 0u);
  EXPECT_NE(b.Lantern.dLantern.at(50000101).gdData, nullptr);  // linked to the table again
}

TEST_F(PDManagerTest, FixturesLoadAsTheRulesSay) {
  struct Case {
    const char* fixture;
    bool tampered;
    int32_t gold, paper, slots;
    int32_t hiScore, prevHiScore;
  };
  // The older save expects its score of 3120 under PrevHiScore, because migration moves best
  // results aside and starts the current ones at 0.
  const Case cases[] = {
      {"pddata_v101.bin", false, 500, 1200, 2, 3120, 0},
      {"pddata_flipped_byte.bin", true, 500, 1200, 2, 3120, 0},
      // The raised check word fails verification: every protected value drops to its lowest check.
      {"pddata_gold_h1.bin", true, 500, 1200, 2, 3120, 0},
      {"pddata_v100.bin", false, 500, 1200, 2, 0, 3120},
  };
  for (const Case& c : cases) {
    // Each case needs its own folder, since a load can rewrite the save and leave backups that the
    // next case would pick up.
    ugtest::TempDir d;
    fs::copy_file(kFixtures / c.fixture, d / "pddata.bin");
    PDManager m(tables.Catalogue(), d.Path());
    ASSERT_TRUE(m.LoadOrCreate(1000)) << c.fixture;
    // Even the altered saves could be read, so they are flagged but not moved aside.
    EXPECT_EQ(m.LastCorruptPath(), "") << c.fixture;
    EXPECT_EQ(m.hasBeenHeecked, c.tampered) << c.fixture;
    const PDPack& p = m.GetData();
    EXPECT_EQ(p.Version, 101) << c.fixture;
    EXPECT_EQ(p.Gold.Value(), c.gold) << c.fixture;
    EXPECT_EQ(p.Paper.Value(), c.paper) << c.fixture;
    EXPECT_EQ(p.SlotCount.Value(), c.slots) << c.fixture;
    ASSERT_NE(m.pdData.GetLevelItem(1000, 1), nullptr) << c.fixture;
    EXPECT_EQ(m.pdData.GetLevelItem(1000, 1)->HiScore, c.hiScore) << c.fixture;
    EXPECT_EQ(m.pdData.GetLevelItem(1000, 1)->PrevHiScore, c.prevHiScore) << c.fixture;
    EXPECT_TRUE(p.IsMenuVisible(MenuVisibilityType::Energy)) << c.fixture;
  }
}

TEST_F(PDManagerTest, Version100IsBackedUpBeforeMigrating) {
  UseFixture("pddata_v100.bin");
  PDManager m = Manager();
  ASSERT_TRUE(m.Load());
  ASSERT_TRUE(fs::exists(dir / "pddata_100.bin"));
  PDPack old;
  // Reading through GDLoader skips the manager's migration. The score is still in HiScore and
  // PrevHiScore is still 0, so the copy was taken before anything was changed.
  ASSERT_TRUE(GDLoader::LoadData((dir / "pddata_100.bin").string(), old));
  EXPECT_EQ(old.Version, 100);
  ASSERT_EQ(old.LevelPackList.size(), 1u);
  EXPECT_EQ(old.LevelPackList[0].DataList[0].HiScore, 3120);
  EXPECT_EQ(old.LevelPackList[0].DataList[0].PrevHiScore, 0);
  EXPECT_EQ(old.Gold.ValueActual(), 500);
}

TEST_F(PDManagerTest, ChangedCheckWordLowersToTheSmallerCheckValue) {
  UseFixture("pddata_gold_h1.bin");
  PDPack raw;
  // Has to run before the manager, whose load repairs the value. IsHashMatched takes no argument
  // and reports on the latest load, so no other load may come between the two.
  ASSERT_TRUE(GDLoader::LoadData((dir / "pddata.bin").string(), raw));
  EXPECT_TRUE(GDLoader::IsHashMatched());  // only the protected word is off
  EXPECT_EQ(raw.Gold.ValueH1(), 90000);
  PDManager m = Manager();
  ASSERT_TRUE(m.Load());
  EXPECT_TRUE(m.hasBeenHeecked);
  // The checks read 90000 and 500, and the smaller one wins, so raising a single word gains the
  // player nothing.
  EXPECT_EQ(m.GetData().Gold.Value(), std::min(raw.Gold.ValueH1(), raw.Gold.ValueH2()));
  EXPECT_TRUE(m.GetData().Gold.VerifyAndSetCacheValue());
  EXPECT_FALSE(m.GetData().Energy.isVerified);
}

TEST_F(PDManagerTest, UnreadableSaveIsMovedAsideAndThePreviousGenerationUsed) {
  for (const char* bad : {"pddata_truncated.bin", "pddata_empty.bin"}) {
    ugtest::TempDir d;
    // A good previous generation sits beside the damaged save.
    fs::copy_file(kFixtures / "pddata_v101.bin", engine::BackupPathFor(d / "pddata.bin"));
    fs::copy_file(kFixtures / bad, d / "pddata.bin");
    // Read before the manager runs, because the load moves this file away and writes a new save
    // under its name.
    const auto badBytes = Bytes(d / "pddata.bin");
    PDManager m(tables.Catalogue(), d.Path());
    engine::LogCapture log;
    EXPECT_TRUE(m.LoadOrCreate(1000)) << bad;
    EXPECT_TRUE(m.hasBeenHeecked) << bad;
    EXPECT_EQ(m.GetData().Gold.Value(), 500) << bad;
    EXPECT_EQ(fs::path(m.LastCorruptPath()).filename(), "pddata.corrupt-850000000.bin") << bad;
    EXPECT_EQ(Bytes(m.LastCorruptPath()), badBytes) << bad;  // kept as it was
    EXPECT_TRUE(log.HasPart("could not be read")) << bad;
    // The damaged file is gone from the save's name by now, so this load succeeds only if the
    // recovered progress was saved there.
    PDManager again(tables.Catalogue(), d.Path());
    ASSERT_TRUE(again.Load()) << bad;  // the recovered progress was written back
    EXPECT_EQ(again.GetData().Gold.Value(), 500) << bad;
  }
}

TEST_F(PDManagerTest, UnreadableSaveWithoutPreviousGenerationStartsAfresh) {
  UseFixture("pddata_truncated.bin");
  const auto badBytes = Bytes(dir / "pddata.bin");
  PDManager m = Manager();
  EXPECT_TRUE(m.LoadOrCreate(1000));
  EXPECT_TRUE(m.hasBeenHeecked);
  EXPECT_EQ(m.GetData().Gold.Value(), 0);
  EXPECT_EQ(m.GetData().LevelPackList.size(), 1u);
  EXPECT_EQ(Bytes(m.LastCorruptPath()), badBytes);

  // A second damaged save in the same second gets its own name.
  std::ofstream(dir / "pddata.bin", std::ios::trunc) << "junk";
  // With a backup present the manager would recover from it instead of starting afresh.
  fs::remove(engine::BackupPathFor(dir / "pddata.bin"));
  PDManager other = Manager();
  EXPECT_TRUE(other.LoadOrCreate(1000));
  // The clock stands still, so both names are built from the same time; without a distinct name
  // the second file would replace the first.
  EXPECT_NE(other.LastCorruptPath(), m.LastCorruptPath());
  EXPECT_EQ(ugtest::ReadText(other.LastCorruptPath()), "junk");
}

TEST_F(PDManagerTest, FailedWriteLeavesTheOldSaveIntact) {
  PDManager m = Manager();
  m.pdData = SampleProgress(tables, 101);
  ASSERT_TRUE(m.Save());
  const auto before = Bytes(dir / "pddata.bin");

  m.pdData.Gold.ResetValueTo(7);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write itself fails and Save can report that.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = old;
  tiny.rlim_cur = 16;  // every write past 16 bytes fails
  setrlimit(RLIMIT_FSIZE, &tiny);
  // The result is kept and checked later, because the limit covers the whole process and has to be
  // lifted before anything else writes to a file.
  const bool saved = m.Save();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved);
  // Equal bytes show that the new data was not written over the old save in place.
  EXPECT_EQ(Bytes(dir / "pddata.bin"), before);
  PDManager again = Manager();
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.GetData().Gold.Value(), 500);
}

TEST_F(PDManagerTest, BadgeQueries) {
  PDManager m = Manager();
  m.CreateNew(1000);
  PDPack& p = m.GetData();
  p.UnlockLevelPack(2000);
  p.Tower.CreateNew(1000101);
  p.Tower.CreateNew(1000102)->IsNew = true;
  p.Creature.CreateNew(2000102);  // not a first variant
  struct Case { NButton btn; int32_t id1, id2; bool isNew; };
  // The creature is new itself but leaves its tab unmarked, as only first variants count there.
  // Level 2 has no record yet and so is not new.
  const Case cases[] = {
      {NButton::StoryTL, -1, -1, true},      {NButton::Level, 1000, 1, true},       {NButton::Level, 1000, 2, false},
      {NButton::QuestTL, -1, -1, true},      {NButton::QuestList, 2000, -1, true},  {NButton::QuestLevelItem, 2001, -1, false},
      {NButton::ChallengeTL, -1, -1, false}, {NButton::LanternTL, -1, -1, false},   {NButton::EmakiTL, -1, -1, true},
      {NButton::EmakiTowerTab, -1, -1, true}, {NButton::EmakiCreatureTab, -1, -1, false},
      {NButton::EmakiTower, 1000101, -1, true}, {NButton::EmakiCreature, 2000102, -1, true},
      {NButton::StoreTL, -1, -1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(m.IsNew(c.btn, c.id1, c.id2), c.isNew) << NButtonName(c.btn);

  m.Touched_EmakiTower(1000101);
  EXPECT_FALSE(m.IsNew(NButton::EmakiTowerTab, -1, -1));  // 1000102 is not a first variant
  m.Touched_LevelItem(1000, 1);
  EXPECT_FALSE(m.IsNew(NButton::StoryTL, -1, -1));
  EXPECT_FALSE(m.IsHidden(NButton::Level, 1000, 1));
  // Touching a record clears its new mark but leaves it hidden, as it was created.
  EXPECT_TRUE(m.IsHidden(NButton::EmakiTower, 1000101, -1));
  m.Touched_LanternItem(123);  // missing: nothing happens

  engine::LogCapture log;
  EXPECT_FALSE(m.IsNew(NButton::LevelList, -1, -1));
  EXPECT_TRUE(log.Has(" IsHidden/IsLocked/IsNew hasn't been implement yet for IsNew BTN=LevelList"));
}

TEST_F(PDManagerTest, RewardQueriesLookUpTheRecords) {
  PDManager m = Manager();
  m.CreateNew(1000);
  EXPECT_FALSE(m.HasLevelItemBeenRewarded(1000, 2));
  EXPECT_FALSE(m.HasLevelPackBeenRewarded(2000));
  PDLevelItem* l = m.GetData().GetLevelItem(1000, 1);
  l->HasCompleted = true;
  l->StarsAchieved = 1;
  EXPECT_FALSE(m.HasMetLevelItemRewardCondition(1000, 1));  // needs two stars
  l->StarsAchieved = 2;
  EXPECT_TRUE(m.HasMetLevelItemRewardCondition(1000, 1));
  // An unknown pack answers false instead of failing.
  EXPECT_FALSE(m.HasMetLevelItemRewardCondition(4242, 1));
  EXPECT_FALSE(m.HasMetLevelPackRewardCondition(1000));  // levels 2 and 3 never played
  l->RewardRecieved = true;
  EXPECT_TRUE(m.HasLevelItemBeenRewarded(1000, 1));
}

// A save with a good digest whose values no game could have written: ids that would
// overflow the next tower level's id, negative counts, impossible stars, times at the
// ends of the range, energy that is not a number. They load clamped, with a log line.
TEST_F(PDManagerTest, OutOfRangeValuesInAGoodSaveAreClampedOrDropped) {
  PDPack p = SampleProgress(tables, 101);
  p.Tower.CreateNew(1000101)->BuildCount = -5;
  p.Tower.CreateNew(2147483647);
  p.Creature.CreateNew(-3);
  PDLevelItem* played = p.GetLevelItem(1000, 1);
  played->StarsAchieved = 99;
  // Spelled as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
  // written as one negated literal.
  played->HiScore = -2147483647 - 1;
  played->GameStarted = 2147483647;
  played->LevelPlaytime = std::numeric_limits<float>::quiet_NaN();
  PDLevelPack huge;
  huge.Id = 2147483647;
  // Comes after the last use of the played pointer, since growing the list can move its records.
  p.LevelPackList.push_back(huge);
  p.Energy.Energy = std::numeric_limits<float>::infinity();
  p.Energy.lastRechargeTime = std::numeric_limits<int64_t>::min();
  p.Energy.UpgradeCodeList = {204, 204, 204};
  p.DailyReward = PDDailyRewardPack{};
  p.DailyReward->RewardClaimed = 2147483647;
  p.DailyReward->LastRewardClaimDT = std::numeric_limits<int64_t>::max();
  // Saving through GDLoader gives the odd values a matching digest, so the load reaches the range
  // checks without raising the flag.
  ASSERT_TRUE(GDLoader::SaveGameData(p, (dir / "pddata.bin").string()));

  PDManager m = Manager();
  engine::LogCapture log;
  ASSERT_TRUE(m.Load());
  EXPECT_FALSE(m.hasBeenHeecked);  // the digest and the protected values are intact
  const PDPack& got = m.GetData();
  // The second argument is false so that the lookup does not create the very record whose absence
  // is being checked.
  EXPECT_EQ(m.GetData().Tower.GetTower(2147483647, false), nullptr);
  EXPECT_EQ(m.GetData().Tower.GetTower(1000101, false)->BuildCount, 0);
  EXPECT_EQ(m.GetData().Creature.GetCreature(-3, false), nullptr);
  const PDLevelItem* level = m.GetData().GetLevelItem(1000, 1);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->StarsAchieved, 3);
  EXPECT_EQ(level->HiScore, 0);
  EXPECT_EQ(level->GameStarted, ProtectedInt::MaxValue);
  EXPECT_EQ(level->LevelPlaytime, 0.0f);
  EXPECT_EQ(m.GetData().GetLevelPack(2147483647), nullptr);
  EXPECT_EQ(got.Energy.UpgradeCodeList, std::vector<int32_t>{204});
  // Infinite energy falls back to the limit, which one surviving 204 code sets at 110.
  EXPECT_EQ(got.Energy.Energy, got.Energy.MaxEnergy);
  EXPECT_GE(got.Energy.lastRechargeTime, -1);
  EXPECT_LE(got.DailyReward->RewardClaimed, ProtectedInt::MaxValue);
  EXPECT_LE(got.DailyReward->LastRewardClaimDT, int64_t{10000000000});
  EXPECT_TRUE(log.HasPart("Save value out of range: tower id 2147483647 -> record dropped"));
  EXPECT_TRUE(log.HasPart("level 1000:1 StarsAchieved 99 -> 3"));
  // The clamped save is sound to play on: the daily reward and energy clocks work.
  m.GetData().Energy.UpdateAndCheckForChange();
  m.GetData().DailyReward->CheckCanClaim();
  m.GetData().Energy.GoldRequiredForTopup();
}

}  // namespace
}  // namespace ug
