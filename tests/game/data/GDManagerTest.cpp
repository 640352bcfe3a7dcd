/*
 * Builds a small package of hashed files in a temp directory and checks what GDManager makes of
 * it: lookups by id, combo lists by size, level packs, the tamper flag and the daily schedule. The
 * files are saved first, the package folder is pointed at them, and Create followed by Load then
 * reads them. Both the package folder and the manager's instance are global, so tests reset the
 * one and let the other go out of scope. Load may return false and still leave usable tables,
 * which is why results are checked after failed loads too.
 */
#include "game/data/GDManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDCompressStringData.h"
#include "game/data/GDDefaults.h"
#include "game/data/GDLoader.h"
#include "tests/support/TempDir.h"

namespace ug {
namespace {

// An id appears to Load as a plain key; Level 1 entries are the ones expected in the base tower
// list.
GDTowerItem Tower(int32_t id, int32_t level) {
  GDTowerItem t;
  t.Id = id;
  t.Level = level;
  return t;
}

// Slots hold lantern ids, with -1 for an empty slot.
GDLanternComboItem Combo(int32_t id, std::vector<int32_t> slots) {
  GDLanternComboItem c;
  c.Id = id;
  c.Slots = std::move(slots);
  c.TotalLanternId = 123;  // saved but recomputed at load
  return c;
}

// Level ids run from 1 to the given count, so the last level's id equals the pack's size.
GDLevelPack Pack(int32_t id, int levels) {
  GDLevelPack p;
  p.Id = id;
  for (int i = 1; i <= levels; ++i) {
    GDLevelItem item;
    item.ParentId = id;
    item.Id = i;
    p.levelList.push_back(item);
  }
  return p;
}

// A small package: two base towers in reverse order, a duplicate id, combos of
// every list size, the story pack and the quest and challenge packs.
class GDManagerFixture : public ::testing::Test {
 protected:
  // The folder is set before anything is created, but the files are written directly through paths
  // below dir, so a test can still change or remove them before it calls Load.
  void SetUp() override {
    engine::SetPackageFolder(dir.Path());
    GDTowerPack towers;
    towers.towerList = {Tower(1000301, 1), Tower(1000302, 2), Tower(1000101, 1), Tower(1000102, 2)};
    // Shares its id with an earlier tower and differs in Damage, which tells which of the two a
    // lookup returns.
    GDTowerItem dup = Tower(1000102, 2);
    dup.Damage = 99;
    towers.towerList.push_back(dup);
    Save(towers, "tower.bin");

    GDCreaturePack creatures;
    creatures.creatureList.resize(2);
    creatures.creatureList[0].Id = 3000101;
    creatures.creatureList[1].Id = 3000102;
    Save(creatures, "creature.bin");

    GDLanternPack lanterns;
    lanterns.lanternList.resize(2);
    lanterns.lanternList[0].Id = 3;
    lanterns.lanternList[1].Id = 7;
    Save(lanterns, "lantern.bin");

    GDLanternComboPack combos;
    // The combos cover zero, two, three, four and five used slots. Combo 6 has its empty slots at
    // the end instead of the front, which matters for the search by three lanterns.
    combos.comboList = {Combo(1, {-1, -1, -1, 3, 7}), Combo(2, {-1, -1, -1, -1, -1}), Combo(3, {-1, -1, 1, 3, 7}),
                        Combo(4, {-1, 1, 2, 3, 7}), Combo(5, {1, 2, 3, 4, 7}), Combo(6, {3, 5, 7, -1, -1}),
                        Combo(7, {-1, -1, -1, 3, 9})};
    Save(combos, "combo.bin");

    Save(Pack(1000, 3), "Level/lp1000.bin");
    Save(Pack(2000, 2), "Level/lp2000.bin");
    Save(Pack(3000, 1), "Level/lp3000.bin");
    Save(Pack(3001, 1), "Level/lp3001.bin");
    Save(Pack(3002, 2), "Level/lp3002.bin");
  }
  // Clears the global folder before dir is destroyed along with the fixture.
  void TearDown() override { engine::SetPackageFolder({}); }

  template <class T>
  void Save(const T& root, const std::string& name) {
    std::filesystem::create_directories((dir.Path() / "assets" / name).parent_path());
    // A failed assertion leaves just this helper, so SetUp would carry on with the next file.
    ASSERT_TRUE(GDLoader::SaveGameData(root, (dir.Path() / "assets" / name).string()));
  }

  // Toggles the lowest bit of one byte, so a second call with the same offset restores the file.
  void FlipByte(const std::string& name, long offset) {
    std::fstream f(dir.Path() / "assets" / name, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(offset);
    char c = 0;
    f.get(c);
    // Reading moved the position on by one, and a file stream also needs a seek between reading
    // and writing.
    f.seekp(offset);
    f.put(static_cast<char>(c ^ 0x01));
  }

  ugtest::TempDir dir;
};

TEST_F(GDManagerFixture, LoadBuildsLookupsAndLists) {
  auto gd = GDManager::Create();
  ASSERT_NE(gd, nullptr);
  ASSERT_TRUE(gd->Load());
  EXPECT_FALSE(gd->HasBeenHeeecked());

  // The list comes out in ascending id order although 1000301 was saved first, and the Level 2
  // towers are left out.
  EXPECT_EQ(gd->GetBaseTowerList(), (std::vector<int32_t>{1000101, 1000301}));
  ASSERT_NE(gd->GetTowerById(1000102), nullptr);
  EXPECT_EQ(gd->GetTowerById(1000102)->Damage, 99.0f);  // a later duplicate replaces the earlier one
  EXPECT_EQ(gd->GetTowerById(1000103), nullptr);
  EXPECT_NE(gd->GetCreatureById(3000102), nullptr);
  EXPECT_EQ(gd->GetCreatureById(42), nullptr);
  EXPECT_NE(gd->GetLanternItemById(7), nullptr);
  EXPECT_EQ(gd->GetLanternItemById(-1), nullptr);
  EXPECT_EQ(gd->GetLanternItemById(8), nullptr);

  const GDLanternComboItem* pair = gd->GetComboById(1);
  ASSERT_NE(pair, nullptr);
  // Three empty slots count as -1 each: -3 + 3 + 7 = 7. The saved 123 is replaced.
  EXPECT_EQ(pair->TotalLanternId, 7);
  // Five empty slots sum to -5, and this combo appears in none of the size lists below.
  EXPECT_EQ(gd->GetComboById(2)->TotalLanternId, -5);
  auto ids = [](const std::vector<const GDLanternComboItem*>& list) {
    std::vector<int32_t> out;
    for (const auto* c : list) out.push_back(c->Id);
    return out;
  };
  EXPECT_EQ(ids(gd->Get2ComboList()), (std::vector<int32_t>{1, 7}));
  EXPECT_EQ(ids(gd->Get3ComboList()), (std::vector<int32_t>{3, 6}));
  EXPECT_EQ(ids(gd->Get4ComboList()), (std::vector<int32_t>{4}));
  EXPECT_EQ(ids(gd->Get5ComboList()), (std::vector<int32_t>{5}));
  // The three ids may come in any order: combo 6 holds 3, 5 and 7 in its first three slots.
  EXPECT_EQ(gd->GetLanternComboItem(7, 5, 3), gd->GetComboById(6));
  // Combo 3 does hold 1, 3 and 7, but behind two empty slots, so it is not found.
  EXPECT_EQ(gd->GetLanternComboItem(3, 7, 1), nullptr);  // compares the first three slots only

  EXPECT_EQ(gd->GetQuestList().size(), 1u);
  EXPECT_EQ(gd->GetChallengeList().size(), 3u);
  ASSERT_NE(gd->GetLevelPack(3002), nullptr);
  {
    engine::LogCapture log;
    EXPECT_EQ(gd->GetLevelPack(3003), nullptr);
    EXPECT_TRUE(log.Has("Unknown level pack id 3003"));
  }
  const GDLevelItem* second = gd->GetLevelById(1000, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(gd->GetNextLevel(*second), gd->GetLevelById(1000, 3));
  // Level 3 is the last of its pack, and the search does not go on into another pack.
  EXPECT_EQ(gd->GetNextLevel(*gd->GetLevelById(1000, 3)), nullptr);
  EXPECT_EQ(gd->GetLevelById(2000, 3), nullptr);
  EXPECT_EQ(gd->GetLevelById(5000, 1), nullptr);

  ASSERT_NE(gd->GetDailyRewardPack(0), nullptr);
  EXPECT_EQ(gd->GetDailyRewardPack(0)->itemCount, 28);
  // A day far beyond the 28 entries still gets the primary schedule.
  EXPECT_EQ(gd->GetDailyRewardPack(400), gd->dailyRewardPack1.get());
}

// Story is exactly 1000, quests run from 2000 to 2999 and challenges from 3000 to 3999; the cases
// sit on both sides of these borders.
TEST(GDManager, LevelTypes) {
  const std::pair<int32_t, LevelType> cases[] = {
      {1000, LevelType::Story},    {1001, LevelType::None},     {999, LevelType::None},
      {2000, LevelType::Quest},    {2999, LevelType::Quest},    {3000, LevelType::Challenge},
      {3999, LevelType::Challenge}, {4000, LevelType::None},    {-1, LevelType::None}};
  for (const auto& [id, type] : cases) EXPECT_EQ(GDManager::GetLevelType(id), type) << id;
  GDLevelItem item;
  item.ParentId = 2500;
  EXPECT_EQ(GDManager::GetLevelType(item), LevelType::Quest);
}

TEST_F(GDManagerFixture, OneInstanceOnly) {
  auto first = GDManager::Create();
  engine::LogCapture log;
  auto second = GDManager::Create();
  EXPECT_EQ(second, nullptr);
  EXPECT_TRUE(log.Has("You can't Initialise GDManager twice!!"));
  EXPECT_EQ(GDManager::instance, first.get());
  // Destroying the manager clears the instance pointer, which makes another Create possible.
  first.reset();
  EXPECT_EQ(GDManager::instance, nullptr);
}

TEST_F(GDManagerFixture, FlippedByteSetsTheTamperFlagOnlyForCheckedFiles) {
  FlipByte("lantern.bin", std::filesystem::file_size(dir.Path() / "assets/lantern.bin") - 3);  // in the digest
  // The quest pack stays damaged for the rest of the test. The flag is clear after the lantern
  // file is repaired, so this damage alone does not set it.
  FlipByte("Level/lp2000.bin", std::filesystem::file_size(dir.Path() / "assets/Level/lp2000.bin") - 3);
  {
    // The inner scope destroys this manager before the next Create, which would otherwise return
    // null.
    auto gd = GDManager::Create();
    ASSERT_TRUE(gd->Load());
    EXPECT_TRUE(gd->HasBeenHeeecked());
    EXPECT_NE(gd->GetLanternItemById(3), nullptr);  // the data is still used
    EXPECT_EQ(gd->GetQuestList().size(), 1u);
  }
  // Repaired: the flag is cleared at the start of every load.
  FlipByte("lantern.bin", std::filesystem::file_size(dir.Path() / "assets/lantern.bin") - 3);
  auto gd = GDManager::Create();
  ASSERT_TRUE(gd->Load());
  EXPECT_FALSE(gd->HasBeenHeeecked());

  // Only the quest and challenge packs are not digest-checked: the story pack is.
  FlipByte("Level/lp1000.bin", std::filesystem::file_size(dir.Path() / "assets/Level/lp1000.bin") - 1);
  ASSERT_TRUE(gd->Load());
  EXPECT_TRUE(gd->HasBeenHeeecked());
}

TEST_F(GDManagerFixture, MissingFilesFailTheLoadButTheRestIsUsed) {
  std::filesystem::remove(dir.Path() / "assets/Level/lp3001.bin");
  auto gd = GDManager::Create();
  engine::LogCapture log;
  EXPECT_FALSE(gd->Load());
  EXPECT_TRUE(log.Has("Error loading LevelPack =" + engine::PackageUrl("Level/lp3001.bin")));
  // The list closes up over the missing pack, so a position does not give the pack id: index 1
  // holds 3002.
  EXPECT_EQ(gd->GetChallengeList().size(), 2u);
  EXPECT_EQ(gd->GetChallengeList()[1].Id, 3002);
  EXPECT_NE(gd->GetTowerById(1000101), nullptr);

  // A table that does not deserialise fails the load instead of ending the game.
  std::ofstream(dir.Path() / "assets/creature.bin", std::ios::binary) << std::string(40, 'x');
  EXPECT_FALSE(gd->Load());
  // The creatures from the first load are gone too: a failed table is left empty, not stale.
  EXPECT_EQ(gd->GetCreatureById(3000101), nullptr);
  EXPECT_NE(gd->GetTowerById(1000101), nullptr);
}

TEST(GDManager, LoadReadsTheFilesInOrderAndFailsCleanlyOnAnEmptyPackage) {
  ugtest::TempDir empty;
  engine::SetPackageFolder(empty.Path());
  auto gd = GDManager::Create();
  engine::LogCapture log;
  EXPECT_FALSE(gd->Load());
  engine::SetPackageFolder({});
  // The expected read order. Entries are scanned once and the position advances when the awaited
  // name appears, so unrelated lines may come between, but a file logged too early leaves the
  // count short.
  const char* order[] = {"tower.bin",        "creature.bin",     "lantern.bin",      "combo.bin",       "lp1000.bin",
                         "lp2000.bin",       "lp3000.bin",       "lp3001.bin",       "lp3002.bin"};
  size_t next = 0;
  for (const auto& entry : log.Entries())
    if (next < std::size(order) && entry.text.find(order[next]) != std::string::npos) ++next;
  EXPECT_EQ(next, std::size(order)) << "stopped before " << (next < std::size(order) ? order[next] : "");
  // Missing files fail the load without counting as tampering.
  EXPECT_FALSE(gd->HasBeenHeeecked());
  EXPECT_TRUE(gd->GetBaseTowerList().empty());
  EXPECT_EQ(gd->GetTowerById(1000101), nullptr);
  EXPECT_EQ(gd->GetDailyRewardPack(0)->itemCount, 28);  // the schedule does not come from the package
  EXPECT_EQ(gd->GetLevelById(1000, 1), nullptr);
}

TEST_F(GDManagerFixture, DailyScheduleComesFromRemoteSettingsWithFallback) {
  std::string requested;
  std::string answer;
  // The callback captures answer by reference, so assigning a new value changes what the next Load
  // receives without a new manager.
  auto gd = GDManager::Create([&](const std::string& key, const std::string& def) {
    requested = key;
    EXPECT_EQ(def, DRwdPrimaryScheduleV);
    return answer;
  });
  std::string encoded;
  // Version 1, start day 2 and three zeros, then the pairs 1:50 and 2:5, which makes two items.
  GDCompressStringData::CSI_To_CSIABHCB64("1:2:0:0:0:1:50:2:5:", encoded);
  answer = encoded;
  ASSERT_TRUE(gd->Load());
  EXPECT_EQ(requested, "DRwdPS");
  EXPECT_EQ(gd->GetDailyRewardPack(0)->StartDay, 2);
  EXPECT_EQ(gd->GetDailyRewardPack(0)->itemCount, 2);

  // Undecodable and empty answers both fall back to the built-in schedule, and Load still
  // succeeds.
  for (std::string bad : {std::string("garbage"), std::string()}) {
    answer = bad;
    ASSERT_TRUE(gd->Load());
    EXPECT_EQ(gd->GetDailyRewardPack(0)->itemCount, 28) << bad;
  }
  GDCompressStringData::CSI_To_CSIABHCB64("2:0:0:0:0:1:50:", encoded);  // unknown version
  answer = encoded;
  ASSERT_TRUE(gd->Load());
  EXPECT_EQ(gd->GetDailyRewardPack(0)->itemCount, 28);

  // A second schedule answers only the days it covers.
  gd->dailyRewardPack2 = GDDailyRewardPack::ParseCSIAB(std::vector<uint8_t>{'1', ':', '3', '0', ':', '0', ':', '0', ':', '0', ':', '1', ':', '5', ':'});
  ASSERT_NE(gd->dailyRewardPack2, nullptr);
  // One item starting on day 30 covers days 30 and 31, since the range runs to start day plus item
  // count inclusive. Days 29 and 32 fall back to the primary schedule.
  EXPECT_EQ(gd->GetDailyRewardPack(30), gd->dailyRewardPack2.get());
  EXPECT_EQ(gd->GetDailyRewardPack(31), gd->dailyRewardPack2.get());
  EXPECT_EQ(gd->GetDailyRewardPack(32), gd->dailyRewardPack1.get());
  EXPECT_EQ(gd->GetDailyRewardPack(29), gd->dailyRewardPack1.get());
}

}  // namespace
}  // namespace ug
