/*
 * Holds the player's progress in memory and moves it to and from the save file. Start-up goes
 * through LoadOrCreate, which reads the file or builds a new pack. Load and LoadBytes both end in
 * TakeLoaded, where a pack is verified, clamped, relinked and migrated in that order. Writing
 * refreshes the hashes of the protected values first and then hands the pack to GDLoader. The
 * remaining methods answer reward and menu questions by pairing records in pdData with table rows
 * from catalogue_.
 */
#include "game/player/PDManager.h"

#include <system_error>

#include "engine/codec/Digest.h"
#include "engine/codec/Nrbf.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/data/GDLoader.h"
#include "game/data/GDManager.h"
#include "game/player/PDClock.h"
#include "game/player/PDMigration.h"

namespace ug {

namespace fs = std::filesystem;

PDManager* PDManager::instance = nullptr;

// The paths and the catalogue are set before the check on instance, so a second manager still has
// its own working pdData and differs only in not being reachable through instance.
PDManager::PDManager(PDCatalogue catalogue, fs::path dataFolder) : catalogue_(std::move(catalogue)) {
  if (dataFolder.empty()) dataFolder = engine::DataFolder();
  saveFile = (dataFolder / "pddata.bin").string();
  backupFileT = (dataFolder / "pddata_{0}.bin").string();
  pdData.catalogue = catalogue_;
  if (instance != nullptr) {
    engine::LogError("You can't Initialise PDManager twice!!");
    return;
  }
  instance = this;
}

// Only the registered manager clears the pointer; destroying a second one leaves the first
// reachable.
PDManager::~PDManager() {
  if (instance == this) instance = nullptr;
}

// Both copies must change together: pdData looks tables up through its own, while catalogue_ is
// what CreateNew and TakeLoaded put into each pack that replaces it.
void PDManager::SetCatalogue(PDCatalogue catalogue) {
  catalogue_ = std::move(catalogue);
  pdData.catalogue = catalogue_;
}

bool PDManager::HasSave() const { return engine::Exists(saveFile); }

// Works in memory only, so callers that want a file must call Save afterwards. The catalogue has
// to be in the pack before UnlockLevelPack, which asks it for the first level to open.
void PDManager::CreateNew(int32_t storyLevelPackId) {
  pdData = PDPack::CreateNew(catalogue_);
  pdData.UnlockLevelPack(storyLevelPackId);
  pdData.UpdateHash();
}

bool PDManager::Load() { return LoadFrom(saveFile); }

// Reads into a local pack, so a failed read leaves pdData and the tamper flag as they were.
bool PDManager::LoadFrom(const std::string& path) {
  PDPack loaded;
  if (!GDLoader::LoadProgressData(path, loaded)) return false;
  TakeLoaded(std::move(loaded));
  return true;
}

bool PDManager::LoadBytes(const std::vector<uint8_t>& file) {
  std::span<const uint8_t> body;
  if (!GDLoader::SplitFile(file, "(save bytes)", body)) return false;
  PDPack loaded;
  std::string error;
  if (!engine::nrbf::Read(body, loaded, &error)) {
    engine::LogError("The save bytes do not read: " + error);
    return false;
  }
  TakeLoaded(std::move(loaded));
  return true;
}

// Call this straight after the read it belongs to: IsHashMatched takes no argument and reports
// what GDLoader holds at that moment.
void PDManager::TakeLoaded(PDPack loaded) {
  const bool a = GDLoader::IsHashMatched();
  pdData = std::move(loaded);
  pdData.catalogue = catalogue_;
  const bool b = pdData.VerifyData();
  // VerifyData stops at the first value that fails, so it can't tell which others are good; all
  // three are lowered together.
  if (!b) {
    pdData.Gold.ResetToLowestHashValue();
    pdData.Paper.ResetToLowestHashValue();
    pdData.SlotCount.ResetToLowestHashValue();
  }
  // A wrong digest with three good values gives a = false and b = true: the flag is set, but the
  // amounts stay as loaded.
  hasBeenHeecked = !(a && b);
  // Clamping can drop records, so it runs before InitialiseFromLoad builds the pack index and menu
  // flags from what is left.
  pdData.ClampLoadedValues();
  pdData.InitialiseFromLoad();
  if (pdData.Version != PDPack::BuildVersion) {
    // The backup must come before Migrate, because it is named after the version and should hold
    // the old results: a version 100 save goes to pddata_100.bin. The migrated pack itself is not
    // written here.
    BackupFile();
    PDMigration::Migrate(pdData);
  }
}

bool PDManager::Save() {
  // SaveBytes is const and doesn't refresh the hashes, so this must come first for beforeWrite to
  // see current ones.
  pdData.UpdateHash();
  if (beforeWrite) beforeWrite(SaveBytes());
  lastSaveOk_ = GDLoader::SaveGameData(pdData, saveFile);
  return lastSaveOk_;
}

// The layout is the serialized pack followed by its 32-byte SHA-256; the digest covers only the
// pack, not itself.
std::vector<uint8_t> PDManager::SaveBytes() const {
  std::vector<uint8_t> bytes = engine::nrbf::Write(pdData);
  const auto digest = engine::Sha256(bytes);
  bytes.insert(bytes.end(), digest.begin(), digest.end());
  return bytes;
}

// Leaves lastSaveOk_ alone, so LastSaveSucceeded speaks only of the main save file.
bool PDManager::BackupFile() {
  pdData.UpdateHash();
  std::string path = backupFileT;
  path.replace(path.find("{0}"), 3, std::to_string(pdData.Version));
  return GDLoader::SaveGameData(pdData, path);
}

// Returns the new path, or an empty string when the rename fails. A taken name gets a counter, so
// a second clash on the same time and suffix ends in "-2.bin" and no earlier copy is replaced.
std::string PDManager::MoveAside(const std::string& path, const std::string& suffix) {
  const fs::path p(path);
  fs::path target = p.parent_path() / ("pddata.corrupt-" + std::to_string(PDClock::Now()) + suffix + ".bin");
  for (int n = 1; engine::Exists(target); ++n)
    target = p.parent_path() /
             ("pddata.corrupt-" + std::to_string(PDClock::Now()) + suffix + "-" + std::to_string(n) + ".bin");
  std::error_code ec;
  fs::rename(p, target, ec);
  if (ec) {
    engine::LogError("Could not move the unreadable save " + path + " aside: " + ec.message());
    return "";
  }
  return target.string();
}

bool PDManager::LoadOrCreate(int32_t storyLevelPackId) {
  lastCorruptPath_.clear();
  // Writes killed half way leave their temporary files behind; clear those first.
  engine::RemoveStaleAtomicTemps(fs::path(saveFile).parent_path());
  if (!HasSave()) {
    CreateNew(storyLevelPackId);
    return Save();
  }
  if (Load()) return true;

  // The save is there but unreadable: keep it for inspection and never write over it.
  lastCorruptPath_ = MoveAside(saveFile, "");
  engine::LogError("The save " + saveFile + " could not be read; it was moved to " +
                   (lastCorruptPath_.empty() ? std::string("(nowhere)") : lastCorruptPath_));
  if (lastCorruptPath_.empty()) {
    // It could not be moved either: play on a new save in memory and leave the file alone.
    CreateNew(storyLevelPackId);
    // Set after CreateNew or LoadFrom in each recovery branch, because TakeLoaded assigns the flag
    // from its own checks and would overwrite an earlier value.
    hasBeenHeecked = true;
    return false;
  }
  const std::string previous = engine::BackupPathFor(saveFile).string();
  if (engine::Exists(previous)) {
    if (LoadFrom(previous)) {
      engine::LogWarning("Loaded the previous generation of the save: " + previous);
      hasBeenHeecked = true;
      // The unreadable file has been moved away by now, so this writes the recovered progress
      // under the normal save name.
      return Save();
    }
    // The suffix keeps this copy's name apart from the main save moved a moment earlier. A failed
    // move is only logged, and start-up carries on.
    MoveAside(previous, "-previous");
  }
  engine::LogWarning("Starting a new save after an unreadable one");
  CreateNew(storyLevelPackId);
  hasBeenHeecked = true;
  return Save();
}

bool PDManager::HasLevelItemBeenRewarded(int32_t lvlPackId, int32_t lvlItemId) {
  const PDLevelItem* item = pdData.GetLevelItem(lvlPackId, lvlItemId);
  return item && item->RewardRecieved;
}

bool PDManager::HasLevelPackBeenRewarded(int32_t lvlPackId) {
  const PDLevelPack* pack = pdData.GetLevelPack(lvlPackId);
  return pack && pack->RewardRecieved;
}

// Needs both sides: the table row for the condition and the player's record for the results. If
// either is missing, as for a level not yet unlocked, the condition counts as not met.
bool PDManager::HasMetLevelItemRewardCondition(int32_t lvlPackId, int32_t lvlItemId) {
  const GDLevelPack* table = catalogue_.levelPack ? catalogue_.levelPack(lvlPackId) : nullptr;
  if (!table) return false;
  const GDLevelItem* level = nullptr;
  for (const GDLevelItem& l : table->levelList)
    if (l.Id == lvlItemId) {
      level = &l;
      break;
    }
  const PDLevelItem* record = pdData.GetLevelItem(lvlPackId, lvlItemId);
  if (!level || !record) return false;
  return CheckLevelItemCompletionCriteria(level, record, level->RewardCondition, level->RewardConditionValue);
}

bool PDManager::HasMetLevelPackRewardCondition(int32_t lvlPackId) {
  const GDLevelPack* table = catalogue_.levelPack ? catalogue_.levelPack(lvlPackId) : nullptr;
  return LevelStatusInfo::HasMetLevelPackRewardCondition(table, pdData.GetLevelPack(lvlPackId));
}

bool PDManager::ClaimDailyReward() {
  if (!GDManager::instance) return false;
  // The number of rewards already claimed selects the schedule; a player with no daily state yet
  // counts as 0.
  const int32_t due = pdData.DailyReward ? pdData.DailyReward->RewardClaimed : 0;
  const GDDailyRewardPack* schedule = GDManager::instance->GetDailyRewardPack(due);
  if (!schedule || !pdData.ClaimDailyReward(*schedule)) return false;
  // True means the reward was paid in memory; LastSaveSucceeded tells whether this write worked.
  Save();
  return true;
}

// Goes through the pack rather than clearing IsNew here, because the menu's "new" flags must be
// recomputed too.
void PDManager::Touched_LevelItem(int32_t levelPackId, int32_t levelItemId) {
  pdData.TouchedLevelItem(levelPackId, levelItemId);
}

void PDManager::Touched_LanternItem(int32_t lanternId) {
  if (PDGDLanternItem* l = pdData.Lantern.GetLantern(lanternId, false); l && l->pdData) l->pdData->IsNew = false;
}

void PDManager::Touched_EmakiTower(int32_t towerId) {
  if (PDTowerItem* t = pdData.Tower.GetTower(towerId, false)) t->IsNew = false;
}

void PDManager::Touched_EmakiCreature(int32_t creatureId) {
  if (PDCreatureItem* c = pdData.Creature.GetCreature(creatureId, false)) c->IsNew = false;
}

namespace {

template <class Item>
bool Flag(const Item& item, HasType type) {
  switch (type) {
    case HasType::IsHidden: return item.IsHidden;
    case HasType::IsLocked: return item.IsLocked;
    case HasType::IsNew: return item.IsNew;
  }
  return false;
}

template <class List>
bool AnyFlag(const List& list, HasType type, bool firstVariantsOnly = false) {
  for (const auto& item : list)
    if ((!firstVariantsOnly || item.Id % 100 == 1) && Flag(item, type)) return true;
  return false;
}

}  // namespace

// What the ids mean depends on the button: Level takes pack and level, the quest list entries take
// a pack in id1, and a single creature or tower takes its own id in id1. The buttons for whole
// sections ignore both. Pack answers come from the levels inside, not from the pack's own flags.
bool PDManager::hasType(HasType type, NButton btn, int32_t id1, int32_t id2) {
  auto anyInPacks = [&](int32_t first, int32_t last) {
    for (const PDLevelPack& p : pdData.LevelPackList)
      if (p.Id >= first && p.Id <= last && AnyFlag(p.DataList, type)) return true;
    return false;
  };
  switch (btn) {
    case NButton::StoryTL: return anyInPacks(LevelPackIds::Story, LevelPackIds::Story);
    case NButton::Level: {
      const PDLevelItem* item = pdData.GetLevelItem(id1, id2);
      return item && Flag(*item, type);
    }
    case NButton::QuestTL: return anyInPacks(LevelPackIds::QuestFirst, LevelPackIds::QuestLast);
    case NButton::QuestList:
    case NButton::QuestLevelItem: {
      const PDLevelPack* pack = pdData.GetLevelPack(id1);
      return pack && AnyFlag(pack->DataList, type);
    }
    case NButton::ChallengeTL: return anyInPacks(LevelPackIds::ChallengeFirst, LevelPackIds::ChallengeLast);
    case NButton::LanternTL: return AnyFlag(pdData.Lantern.DataList, type);
    case NButton::EmakiTL:
      return AnyFlag(pdData.Creature.DataList, type, true) || AnyFlag(pdData.Tower.DataList, type, true);
    case NButton::EmakiCreatureTab: return AnyFlag(pdData.Creature.DataList, type, true);
    case NButton::EmakiTowerTab: return AnyFlag(pdData.Tower.DataList, type, true);
    // No variant filter applies to a single entry, so id 202 can answer true here while the tab
    // above it ignores that record.
    case NButton::EmakiCreature: {
      const PDCreatureItem* c = pdData.Creature.GetCreature(id1, false);
      return c && Flag(*c, type);
    }
    case NButton::EmakiTower: {
      const PDTowerItem* t = pdData.Tower.GetTower(id1, false);
      return t && Flag(*t, type);
    }
    case NButton::StoreTL: return false;
    default:
      engine::LogWarning(std::string(" IsHidden/IsLocked/IsNew hasn't been implement yet for ") + HasTypeName(type) +
                         " BTN=" + NButtonName(btn));
      return false;
  }
}

}  // namespace ug
