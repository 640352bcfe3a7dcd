#pragma once
// Owns the player's progress and its save file "pddata.bin" in the writable data folder.
//
// Tampering is reported, never refused: a digest mismatch or a protected value that
// fails verification sets hasBeenHeecked; only the latter also lowers the protected
// values. A save that exists but cannot be read is moved aside (never overwritten),
// the previous generation is tried, else a new save starts; the tamper flag is set.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/player/PDPack.h"

namespace ug {

class PDManager {
 public:
  // The first manager created becomes `instance`; a later one logs an error and leaves it.
  explicit PDManager(PDCatalogue catalogue = PDCatalogue::FromGDManager(),
                     std::filesystem::path dataFolder = {});
  ~PDManager();
  PDManager(const PDManager&) = delete;
  PDManager& operator=(const PDManager&) = delete;

  static PDManager* instance;

  std::string saveFile;     // <data folder>/pddata.bin
  std::string backupFileT;  // <data folder>/pddata_{0}.bin, {0} = version of the old save
  bool hasBeenHeecked = false;
  PDPack pdData;

  bool HasSave() const;
  void CreateNew(int32_t storyLevelPackId);
  // Reads and checks the save; false when it cannot be read (nothing changes then).
  bool Load();
  // Loads the progress from a save file's bytes (the starting save a resumed level
  // replays from), checked as Load checks the file; false when they do not read.
  bool LoadBytes(const std::vector<uint8_t>& file);
  bool Save();
  // Told the bytes of each save just before they are written (the resume file notes
  // which save it may find on the disk next time).
  static inline std::function<void(const std::vector<uint8_t>& file)> beforeWrite;
  // Whether the last Save wrote the file (true before any).
  bool LastSaveSucceeded() const { return lastSaveOk_; }
  // The save file's bytes for the progress as it is now (what Save would write).
  std::vector<uint8_t> SaveBytes() const;
  bool BackupFile();
  PDPack& GetData() { return pdData; }

  // Start-up: load the save, recover from an unreadable one, or start a new one (saved).
  // Returns false only when a new save could not be written.
  bool LoadOrCreate(int32_t storyLevelPackId);
  // Where an unreadable save was moved by the last LoadOrCreate (empty if none).
  const std::string& LastCorruptPath() const { return lastCorruptPath_; }

  bool HasLevelItemBeenRewarded(int32_t lvlPackId, int32_t lvlItemId);
  bool HasLevelPackBeenRewarded(int32_t lvlPackId);
  bool HasMetLevelItemRewardCondition(int32_t lvlPackId, int32_t lvlItemId);
  bool HasMetLevelPackRewardCondition(int32_t lvlPackId);
  static bool CheckLevelItemCompletionCriteria(const GDLevelItem* gdli, const PDLevelItem* pdli, int32_t rCond,
                                               int32_t rValue) {
    return LevelStatusInfo::CheckLevelItemCompletionCriteria(gdli, pdli, rCond, rValue);
  }

  // Claims the daily reward due now from the schedule in force for it, then saves.
  // False when nothing can be claimed now.
  bool ClaimDailyReward();

  void Touched_LevelItem(int32_t levelPackId, int32_t levelItemId);
  void Touched_LanternItem(int32_t lanternId);
  void Touched_EmakiTower(int32_t towerId);
  void Touched_EmakiCreature(int32_t creatureId);

  bool IsHidden(NButton btn, int32_t id1, int32_t id2) { return hasType(HasType::IsHidden, btn, id1, id2); }
  bool IsLocked(NButton btn, int32_t id1, int32_t id2) { return hasType(HasType::IsLocked, btn, id1, id2); }
  bool IsNew(NButton btn, int32_t id1, int32_t id2) { return hasType(HasType::IsNew, btn, id1, id2); }
  bool hasType(HasType type, NButton btn, int32_t id1, int32_t id2);

  void SetCatalogue(PDCatalogue catalogue);
  const PDCatalogue& Catalogue() const { return catalogue_; }

 private:
  bool LoadFrom(const std::string& path);
  void TakeLoaded(PDPack loaded);
  std::string MoveAside(const std::string& path, const std::string& suffix);

  PDCatalogue catalogue_;
  std::string lastCorruptPath_;
  bool lastSaveOk_ = true;
};

}  // namespace ug
