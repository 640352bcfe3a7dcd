/*
 * Loads the content tables and level packs, then indexes them by id for the getters. Load attempts
 * each file even after one has failed, rebuilds the lookups over whatever arrived and finishes
 * with the daily reward schedule. The maps and combination lists hold addresses inside the loaded
 * packs, so resizing or replacing a pack requires BuildLookups to run again, and pointers obtained
 * from the getters must not be kept across a Load.
 */
#include "game/data/GDManager.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDDefaults.h"
#include "game/data/GDHelper.h"
#include "game/data/GDLoader.h"

namespace ug {

GDManager* GDManager::instance = nullptr;

std::unique_ptr<GDManager> GDManager::Create(GDRemoteStringGetter remote) {
  // The check has to come before construction, because the constructor overwrites `instance`
  // unconditionally. The returned unique_ptr owns the manager; `instance` is only a plain pointer
  // to it.
  if (instance) {
    engine::LogError("You can't Initialise GDManager twice!!");
    return nullptr;
  }
  return std::unique_ptr<GDManager>(new GDManager(std::move(remote)));
}

GDManager::GDManager(GDRemoteStringGetter remote)
    : randomChancePack(std::make_unique<GDRandomChancePack>()), remote_(std::move(remote)) {
  // An empty std::function throws when called, so a caller passing none gets the getter that
  // answers with defaults.
  if (!remote_) remote_ = GDDefaultRemoteStrings();
  instance = this;
}

GDManager::~GDManager() {
  // Once the registered manager is destroyed, Create can succeed again.
  if (instance == this) instance = nullptr;
}

std::string GDManager::towerFile() { return engine::PackageUrl("tower.bin"); }
std::string GDManager::creatureFile() { return engine::PackageUrl("creature.bin"); }
std::string GDManager::lanternFile() { return engine::PackageUrl("lantern.bin"); }
std::string GDManager::comboFile() { return engine::PackageUrl("combo.bin"); }
std::string GDManager::storyFile() { return engine::PackageUrl("Level/lp1000.bin"); }
std::string GDManager::levelPackFolder() { return engine::PackageUrl("Level"); }

namespace {

// Reads one table file; a digest mismatch sets the tamper flag and nothing else.
template <class T>
bool ReadTable(const std::string& url, T& out, bool& heeecked) {
  T loaded;
  if (!GDLoader::LoadGameData(url, loaded)) {
    out = T{};  // no stale table from an earlier load
    return false;
  }
  // Ask now: the digests belong to the last file read, and the next ReadTable call replaces them.
  if (!GDLoader::IsHashMatched()) {
    engine::LogWarning("Game data digest mismatch: " + url);
    heeecked = true;
  }
  out = std::move(loaded);
  return true;
}

// Reads quest or challenge packs; their digests are not checked.
bool ReadPacks(std::span<const char* const> names, std::vector<GDLevelPack>& out) {
  bool ok = true;
  for (const char* name : names) {
    const std::string url = engine::PackageUrl(name);
    GDLevelPack pack;
    if (!GDLoader::LoadGameData(url, pack)) {
      engine::LogError("Error loading LevelPack =" + url);
      ok = false;
      // A failed pack is left out without a placeholder, so positions in `out` can differ from
      // positions in `names`. If the second of three files fails, the third lands at index 1.
      continue;
    }
    out.push_back(std::move(pack));
  }
  return ok;
}

}  // namespace

bool GDManager::Load() {
  heeecked = false;

  bool ok = true;
  // The call stands to the left of && so that it runs even when `ok` is already false. With the
  // operands swapped, the first failure would skip the remaining files.
  ok = ReadTable(towerFile(), towerPack, heeecked) && ok;
  ok = ReadTable(creatureFile(), creaturePack, heeecked) && ok;
  ok = ReadTable(lanternFile(), lanternPack, heeecked) && ok;
  ok = ReadTable(comboFile(), comboPack, heeecked) && ok;
  ok = ReadTable(storyFile(), storyPack, heeecked) && ok;

  // ReadPacks appends, so without clearing a second Load would list the packs twice.
  questList.clear();
  challengeList.clear();
  ok = ReadPacks(QuestFiles, questList) && ok;
  ok = ReadPacks(ChallengeFiles, challengeList) && ok;

  // Replaces the old pack, which ends references taken through GetRandomChancePack and drops a
  // chance table or seed set before this Load.
  randomChancePack = std::make_unique<GDRandomChancePack>();
  // Runs only after both pack lists are complete, since push_back can move their elements and
  // leave stored addresses dangling.
  BuildLookups();
  LoadDailyRewardSchedule();
  return ok;
}

void GDManager::BuildLookups() {
  dTower.clear();
  dCreature.clear();
  dLantern.clear();
  dCombo.clear();
  dLevelPack.clear();
  l2Combo.clear();
  l3Combo.clear();
  l4Combo.clear();
  l5Combo.clear();
  baseTowerList.clear();

  for (const auto& item : towerPack.towerList) {
    // When an id occurs twice the later record wins in the map, but baseTowerList receives the id
    // once per level-1 record.
    dTower[item.Id] = &item;
    if (item.Level == 1) baseTowerList.push_back(item.Id);
  }
  std::sort(baseTowerList.begin(), baseTowerList.end());

  for (const auto& item : creaturePack.creatureList) dCreature[item.Id] = &item;
  for (const auto& item : lanternPack.lanternList) dLantern[item.Id] = &item;

  for (auto& item : comboPack.comboList) {
    // Derived from the slots and written back into the record, which is why this loop is not
    // const.
    item.TotalLanternId = GDHelper::TotalIdFromLanternArr(item.Slots);
    dCombo[item.Id] = &item;
    switch (GDHelper::CountLanternArr(item.Slots)) {
      case 2: l2Combo.push_back(&item); break;
      case 3: l3Combo.push_back(&item); break;
      case 4: l4Combo.push_back(&item); break;
      case 5: l5Combo.push_back(&item); break;
      // Other slot counts join no size list, but the combination can still be found through
      // dCombo.
      default: break;
    }
  }

  // Packs are entered in the order story, quest, challenge, so on a shared id the later one
  // replaces the earlier.
  dLevelPack[storyPack.Id] = &storyPack;
  for (const auto& pack : questList) dLevelPack[pack.Id] = &pack;
  for (const auto& pack : challengeList) dLevelPack[pack.Id] = &pack;
}

void GDManager::LoadDailyRewardSchedule() {
  const std::string remote = remote_(RemoteKeySchedule, DRwdPrimaryScheduleV);
  dailyRewardPack1 = GDDailyRewardPack::FromEncoded(remote);
  if (!dailyRewardPack1) {
    // When the getter simply returned the default there was no remote value to reject, so the
    // warning is withheld. The built-in text is decoded again either way, and the pack stays null
    // if that fails too.
    if (remote != DRwdPrimaryScheduleV) engine::LogWarning("Remote daily reward schedule rejected; using the built-in one");
    dailyRewardPack1 = GDDailyRewardPack::FromEncoded(DRwdPrimaryScheduleV);
  }
}

const GDLevelPack* GDManager::GetLevelPack(int32_t id) const {
  auto it = dLevelPack.find(id);
  if (it != dLevelPack.end()) return it->second;
  engine::LogError("Unknown level pack id " + std::to_string(id));
  return nullptr;
}

const GDTowerItem* GDManager::GetTowerById(int32_t id) const {
  auto it = dTower.find(id);
  return it == dTower.end() ? nullptr : it->second;
}

const GDCreatureItem* GDManager::GetCreatureById(int32_t id) const {
  auto it = dCreature.find(id);
  return it == dCreature.end() ? nullptr : it->second;
}

const GDLanternItem* GDManager::GetLanternItemById(int32_t id) const {
  if (id < 0) return nullptr;
  auto it = dLantern.find(id);
  return it == dLantern.end() ? nullptr : it->second;
}

const GDLanternComboItem* GDManager::GetComboById(int32_t id) const {
  auto it = dCombo.find(id);
  return it == dCombo.end() ? nullptr : it->second;
}

const GDLanternComboItem* GDManager::GetLanternComboItem(int32_t id1, int32_t id2, int32_t id3) const {
  std::array<int32_t, 3> ids{id1, id2, id3};
  // Sorting makes the argument order irrelevant: 7, 3, 5 is looked up as 3, 5, 7. A record's own
  // slots are compared as stored, so it matches only if its first three are ascending.
  std::sort(ids.begin(), ids.end());
  for (const auto& combo : comboPack.comboList) {
    if (combo.Slots.size() < 3) continue;
    if (combo.Slots[0] == ids[0] && combo.Slots[1] == ids[1] && combo.Slots[2] == ids[2]) return &combo;
  }
  return nullptr;
}

const GDLevelItem* GDManager::GetLevelById(int32_t levelPackId, int32_t levelItemId) const {
  auto it = dLevelPack.find(levelPackId);
  // An unknown pack id yields null without the error line that GetLevelPack logs.
  if (it == dLevelPack.end()) return nullptr;
  return GDHelper::GetLevelItem(it->second, levelItemId);
}

const GDLevelItem* GDManager::GetNextLevel(const GDLevelItem& item) const {
  auto it = dLevelPack.find(item.ParentId);
  if (it == dLevelPack.end()) return nullptr;
  const auto& list = it->second->levelList;
  for (size_t i = 0; i < list.size(); ++i) {
    // The id comparison lets a copy of a level work as well as the stored record. In a pack of
    // three, index 1 gives the record at index 2, and index 2 gives null.
    if (&list[i] == &item || list[i].Id == item.Id) return i + 1 < list.size() ? &list[i + 1] : nullptr;
  }
  return nullptr;
}

// Decides from the id alone, so it works before Load and for packs that are not loaded: 3002 is
// Challenge, while 1001 falls between the ranges and is None.
LevelType GDManager::GetLevelType(int32_t parentId) {
  if (parentId == LevelPackIds::Story) return LevelType::Story;
  if (parentId >= LevelPackIds::QuestFirst && parentId <= LevelPackIds::QuestLast) return LevelType::Quest;
  if (parentId >= LevelPackIds::ChallengeFirst && parentId <= LevelPackIds::ChallengeLast) return LevelType::Challenge;
  return LevelType::None;
}

const GDDailyRewardPack* GDManager::GetDailyRewardPack(int32_t dayClaimed) const {
  // A second schedule takes precedence for the days it covers; otherwise the first one answers,
  // which is null before Load.
  if (dailyRewardPack2 && dailyRewardPack2->IsDayClaimedWithinRange(dayClaimed)) return dailyRewardPack2.get();
  return dailyRewardPack1.get();
}

}  // namespace ug
