/*
 * Holds a level's script as a chain of events and steps it. InitialiseLE turns the records of an
 * event pack into event objects, adds up the wave scores and has the pool preload; StartFirstLE
 * then starts the chain, and UpdateActiveLE, called once a frame, runs the active events and
 * starts their successors by id. The list owns its events in allLE, while the id map, the active
 * list and the unlock list hold plain pointers into it, so they are emptied together. Unlock
 * events collected on the way are later trimmed and summed for the reward screen.
 */
#include "game/level/LEManagerList.h"

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "game/data/GDLoader.h"
#include "game/level/LEFactory.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDPack.h"

namespace ug {

namespace {

// Falls back to the number as text for a type without a name, so log lines can still identify the
// record.
std::string TypeName(GDLEType type) {
  const char* name = GDLETypeInfo::Name(type);
  return name ? name : std::to_string(static_cast<int32_t>(type));
}

}  // namespace

bool LEManagerList::Load(const std::string& leFilename) {
  GDLEPack loaded;
  const std::string url = engine::PackageUrl("Level/" + leFilename);
  if (!GDLoader::LoadGameData(url, loaded)) {
    engine::LogError("Level events could not be loaded: " + leFilename);
    // An empty pack clears the events and counters of an earlier script, so a failed load leaves
    // nothing of it to run.
    InitialiseLE(GDLEPack{});
    return false;
  }
  loaded.PostLoad();
  InitialiseLE(std::move(loaded));
  return true;
}

void LEManagerList::InitialiseLE(GDLEPack newPack) {
  pack_ = std::move(newPack);
  // Stands for "no first event": without a LEVEL_Start record, StartFirstLE looks this id up and
  // normally finds nothing.
  firstLEId = std::numeric_limits<int32_t>::max();
  allLE.clear();
  allLE.reserve(InitialCapacity);
  activeLE.clear();
  activeLE.reserve(InitialCapacity);
  dLE.clear();
  itemUnlockedList.clear();
  itemUnlockedList.reserve(UnlockCapacity);
  activeCutscene = nullptr;
  leWaveStarted = leWaveDone = leWaveCount = leWaveAnnouncerCount = 0;
  leActiveWave = 0;
  totalWaveHPScore = totalWavePointScore = currentCumulativeHPScore = 0;
  waveIdOfLastCreatureEnteredTrunk = -1;
  tpCounts_.clear();
  creatureCounts_.clear();

  for (const GDLEItem& record : pack_.eventList) {
    // The first record with an id wins. Successors are found by id alone, so two events sharing
    // one would make the chain ambiguous.
    if (dLE.contains(record.Id)) {
      engine::LogError("Level event id " + std::to_string(record.Id) + " is used twice; the later " +
                       TypeName(record.GType) + " record is skipped");
      continue;
    }
    // Without a runner there is no factory to ask, so every record is skipped and the script stays
    // empty.
    std::unique_ptr<LE> le = theManager_ ? theManager_->Events().Create(record) : nullptr;
    if (!le) {
      engine::LogError("Level event " + std::to_string(record.Id) + " of type " + TypeName(record.GType) +
                       " has no event class; skipped");
      continue;
    }
    le->SetRunner(theManager_);
    LE* raw = le.get();
    allLE.push_back(std::move(le));
    dLE.insert_or_assign(record.Id, raw);

    switch (record.GType) {
      case GDLEType::LEVEL_Start:
        // The start record only points at the first event to run; it is not itself started by
        // StartFirstLE.
        firstLEId = record.NextId;
        lastLEId = record.NextId;
        break;
      case GDLEType::LEVEL_TowerPlacement:
        if (record.GetB(LEVEL_TowerPlacement::B_Enable)) {
          const int32_t group = record.GetI(LEVEL_TowerPlacement::I_TPGId);
          // Keyed by group, so several enabling records for the same group count its spots once.
          tpCounts_.insert_or_assign(group, SpotCountOfGroup(group));
        }
        break;
      case GDLEType::WAVE_Standard:
        if (auto* wave = dynamic_cast<LEWaveHooks*>(raw)) {
          wave->MeasureCreatures(creatureCounts_);
          totalWaveHPScore += wave->GetCreatureHPScore();
          totalWavePointScore += wave->GetCreaturePointScore();
        }
        ++leWaveCount;
        break;
      case GDLEType::WAVE_Random1:
        // Pool space for the random wave's kinds; it adds nothing to the score totals.
        if (auto* wave = dynamic_cast<LEWaveHooks*>(raw)) wave->MeasureCreatures(creatureCounts_);
        ++leWaveCount;
        break;
      case GDLEType::WAVE_Announcer:
        ++leWaveAnnouncerCount;
        break;
      default:
        break;
    }
  }

  // The level status must be in place before the script is loaded, or the totals are not passed
  // on.
  if (LevelStatusInfo* info = theManager_ ? theManager_->LevelStatus() : nullptr) {
    info->totalPoint_CreatureHP = totalWaveHPScore;
    info->totalPoint_CreaturePoint = totalWavePointScore;
  }

  if (LEPoolHooks* pool = theManager_ ? theManager_->lemPool : nullptr) {
    // With groups of 4 and 3 spots this asks for 7 towers and 27 bullets.
    const int32_t spots = GetTotalTowerPlacementCount();
    pool->PreloadTower(spots);
    pool->PreloadBullet(spots + 20);
    pool->PreloadCreature(creatureCounts_);
  }

  leDone = 0;
  leCount = static_cast<int>(allLE.size());
  for (const auto& le : allLE) {
    le->PostLoad();
    // An event already finished by PostLoad is passed over as the starting point. The loop goes in
    // record order, so a run of such events is followed only where each successor comes later in
    // the pack.
    if (le->Id() == firstLEId && le->GetStatus() == LEStatus::Finished) firstLEId = le->NextId();
  }

  CollectAnnouncerWaves();
  activeLE = std::vector<LE*>();
  activeLE.reserve(InitialCapacity);
}

int32_t LEManagerList::SpotCountOfGroup(int32_t groupId) const {
  if (!theManager_ || !theManager_->LevelData()) return 0;
  return theManager_->LevelData()->SpotCount(groupId);
}

int32_t LEManagerList::GetTotalTowerPlacementCount() const {
  int32_t total = 0;
  for (const auto& [group, count] : tpCounts_) total += count;
  return total;
}

// Announcers are numbered 1, 2, ... in record order; each takes the wave records that
// follow it up to the next announcer.
void LEManagerList::CollectAnnouncerWaves() {
  // Records A, w1, w2, B, w3 give A index 1 with w1 and w2, and B index 2 with w3. Waves before
  // the first announcer belong to none. UpdateWaveInfo waits until the end, when each announcer
  // has all its waves.
  LEAnnouncerHooks* current = nullptr;
  std::vector<LEAnnouncerHooks*> announcers;
  int index = 0;
  for (const auto& le : allLE) {
    if (le->GetLEType() == GDLEType::WAVE_Announcer) {
      current = dynamic_cast<LEAnnouncerHooks*>(le.get());
      if (current) {
        current->SetWaveIndex(++index);
        announcers.push_back(current);
      }
    } else if (le->IsWave() && current) {
      current->AddWave(le.get());
    }
  }
  for (LEAnnouncerHooks* a : announcers) a->UpdateWaveInfo();
}

void LEManagerList::StartFirstLE() {
  // Index -1 tells the runner that no wave has started yet, while already giving it the announcer
  // total.
  if (theManager_) theManager_->NotifyWaveStarted(-1, leWaveAnnouncerCount);
  StartLE(firstLEId);
}

// Returns whether the id exists, not whether the event was started now. An unknown id returns
// false, which is how a chain ends.
bool LEManagerList::StartLE(int32_t id) {
  LE* const* found = dLE.Find(id);
  if (!found) return false;
  LE* le = *found;
  const LEStatus status = le->GetStatus();
  // An event that is running or finished is left alone, so reaching it twice, by duration and
  // again when its predecessor finishes, runs it once and counts its wave once.
  if (status == LEStatus::Uninitialised || status == LEStatus::Ready) {
    le->PreRun();
    le->SetStatus(LEStatus::Running);
    activeLE.push_back(le);
    if (le->IsWave()) {
      ++leWaveStarted;
      if (auto* wave = dynamic_cast<LEWaveHooks*>(le)) currentCumulativeHPScore += wave->GetCreatureHPScore();
    } else if (le->GetLEType() == GDLEType::WAVE_Announcer) {
      if (auto* announcer = dynamic_cast<LEAnnouncerHooks*>(le); announcer && theManager_)
        theManager_->NotifyWaveStarted(announcer->GetWaveIndex(), leWaveAnnouncerCount);
    }
  }
  lastLEId = id;
  return true;
}

bool LEManagerList::TriggerNextWave(int32_t id) {
  LE* le = GetLE(id);
  if (!le || !le->IsWave()) return false;
  return StartLE(id);
}

void LEManagerList::UpdateActiveLE(float gameDeltaTime) {
  // The count is fixed before any event runs, because Running may start others. These land behind
  // index n and wait for the next frame.
  const size_t n = activeLE.size();
  int waves = 0;
  for (size_t i = 0; i < n; ++i) {
    LE* le = activeLE[i];
    le->Running();
    if (le->IsWave()) ++waves;
  }
  // Last to first, so successors of events finishing together start in reverse
  // order of activation; events started here are appended and run next frame.
  for (size_t k = n; k-- > 0;) {
    // Erasing at k shifts only entries already handled or newly appended. With A and B both
    // finishing, B goes and its successor C is appended, giving A, C; then A goes and its
    // successor D follows, giving C, D.
    LE* le = activeLE[k];
    if (le->GetStatus() == LEStatus::Finished) {
      activeLE.erase(activeLE.begin() + static_cast<std::ptrdiff_t>(k));
      le->PostRun();
      if (le->IsWave()) ++leWaveDone;
      ++leDone;
      // A finished event starts its successor even if its duration did so earlier; StartLE ignores
      // the repeat.
      StartLE(le->NextId());
    } else if (le->UpdateDurationAndTriggerNextId(gameDeltaTime)) {
      StartLE(le->NextId());
    }
  }
  // The count was taken before finished events were removed, so mana still regenerates in the
  // frame a wave ends.
  if (theManager_) theManager_->SetManaRegenActive(waves > 0);
  leActiveWave = waves;
  // Uses the count from the start of the frame, so the win comes at the earliest one frame after
  // the last event finished. Requiring leDone above zero keeps an empty or unstarted script from
  // winning.
  if (n == 0 && leDone > 0 && theManager_) theManager_->LevelHasBeenVictoried();
}

LE* LEManagerList::GetLE(int32_t id) const {
  LE* const* found = dLE.Find(id);
  return found ? *found : nullptr;
}

bool LEManagerList::HasActiveLE(GDLEType type) const {
  return std::any_of(activeLE.begin(), activeLE.end(),
                     [type](const LE* le) { return le->GetLEType() == type; });
}

void LEManagerList::LevelCompleted(bool hasWon) {
  // Goes to all events, including those that never started or have already finished.
  for (const auto& le : allLE) le->LevelCompleted(hasWon);
}

void LEManagerList::DismissLECutscene() {
  // The cast gives null when no cutscene is active, so the call then does nothing.
  if (auto* cutscene = dynamic_cast<LECutsceneHooks*>(activeCutscene)) cutscene->DismissCutscene();
}

void LEManagerList::FadeOutLECutscene() {
  if (auto* cutscene = dynamic_cast<LECutsceneHooks*>(activeCutscene)) cutscene->FadeOutCutscene();
}

void LEManagerList::AddItemUnlockedForRewardScreen(LE* unlock) {
  if (unlock) itemUnlockedList.push_back(unlock);
}

LE* LEManagerList::GetItemUnlockedForRewardScreen(int idx) const {
  // Null entries are never added, so null here means the index is out of range.
  if (idx < 0 || idx >= static_cast<int>(itemUnlockedList.size())) return nullptr;
  return itemUnlockedList[static_cast<size_t>(idx)];
}

void LEManagerList::KeepHighestTowerOnUnlockedList() {
  std::map<int32_t, int32_t> highest;  // tower family -> highest id
  for (LE* le : itemUnlockedList) {
    auto* u = dynamic_cast<LEUnlockHooks*>(le);
    if (!u || u->GetItemType() != ItemUnlockType::Tower) continue;
    // The id without its last two digits is the family: 101 and 103 share family 1, 205 is in
    // family 2, and the list keeps 103 and 205.
    const int32_t family = u->GetItemId() / 100;
    auto [it, added] = highest.emplace(family, u->GetItemId());
    if (!added) it->second = std::max(it->second, u->GetItemId());
  }
  std::vector<LE*> kept;
  kept.reserve(UnlockCapacity);
  std::map<int32_t, bool> taken;
  for (LE* le : itemUnlockedList) {
    auto* u = dynamic_cast<LEUnlockHooks*>(le);
    if (u && u->GetItemType() == ItemUnlockType::Tower) {
      const int32_t family = u->GetItemId() / 100;
      // The taken mark drops a second unlock of the same highest tower. Other kinds of unlock pass
      // through, and the order is kept.
      if (u->GetItemId() != highest[family] || taken[family]) continue;
      taken[family] = true;
    }
    kept.push_back(le);
  }
  itemUnlockedList = std::move(kept);
}

void LEManagerList::MarkNewCreature(PDPack& pd) {
  std::vector<int32_t> seen;
  for (const auto& le : allLE) {
    // Goes by the script, not by what was played: waves that never started count too, while random
    // waves are left out. Each creature id is passed on once.
    if (le->GetLEType() != GDLEType::WAVE_Standard) continue;
    for (int32_t id : le->Data().GetIArray()) {
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      pd.Creature.GetCreature(id, true);
    }
  }
}

void LEManagerList::GetTotalPaperAndGoldReward(int32_t& gold, int32_t& paper) const {
  gold = 0;
  paper = 0;
  // Sums the plain values without star scaling. Trimming the towers beforehand does not change the
  // result, since it removes no gold or paper.
  for (LE* le : itemUnlockedList) {
    auto* u = dynamic_cast<LEUnlockHooks*>(le);
    if (!u) continue;
    if (u->GetItemType() == ItemUnlockType::Gold) gold += u->GetItemValue();
    if (u->GetItemType() == ItemUnlockType::Paper) paper += u->GetItemValue();
  }
}

}  // namespace ug
