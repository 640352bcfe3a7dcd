/*
 * Applies the rules by which progress changes: opening levels and lanterns, spending and paying
 * currency, claiming rewards and preparing a loaded pack. LevelPackList holds the real data, while
 * dLevelPack and activeLevel refer into it and are refreshed by ListsChanged after records are
 * added or removed. Unlocking or touching a level ends in UpdateLevelPackInfo, which recomputes
 * the menu flags and then calls ListsChanged. A loaded pack needs VerifyData before
 * InitialiseFromLoad, and UpdateHash belongs before each write.
 */
#include "game/player/PDPack.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/data/GDManager.h"

namespace ug {

// Each lambda looks at GDManager::instance when called, so a catalogue may be made before the
// manager exists; until then its lookups give null.
PDCatalogue PDCatalogue::FromGDManager() {
  PDCatalogue c;
  c.levelPack = [](int32_t id) -> const GDLevelPack* {
    return GDManager::instance ? GDManager::instance->GetLevelPack(id) : nullptr;
  };
  c.lanternItem = [](int32_t id) -> const GDLanternItem* {
    return GDManager::instance ? GDManager::instance->GetLanternItemById(id) : nullptr;
  };
  return c;
}

PDPack PDPack::CreateNew(PDCatalogue catalogue) {
  PDPack p;
  p.catalogue = std::move(catalogue);
  p.Version = BuildVersion;
  p.Gold.ResetValueTo(0);
  p.Paper.ResetValueTo(0);
  p.SlotCount.ResetValueTo(0);
  p.Slot = PDSlotPack::CreateNew();
  p.Energy = PDEnergyPack::CreateNew();
  p.DailyReward = PDDailyRewardPack{};
  p.MenuVisibilityList.assign(static_cast<size_t>(MenuVisibilityType::Last), false);
  // Reads the lantern table through the catalogue, which is why that was moved into the pack
  // first.
  p.Lantern.InitData(p.catalogue.lanternItem);
  return p;
}

// The reference points into LevelPackList and lasts only until a pack is added or removed. A
// created pack starts visible and unlocked, unlike a default PDLevelPack.
PDLevelPack& PDPack::FindOrCreatePack(int32_t levelPackId) {
  if (PDLevelPack* found = GetLevelPack(levelPackId)) return *found;
  PDLevelPack pack;
  pack.Id = levelPackId;
  pack.IsHidden = false;
  pack.IsLocked = false;
  LevelPackList.push_back(pack);
  ListsChanged();
  return LevelPackList.back();
}

bool PDPack::UnlockLevelPack(int32_t levelPackId) {
  PDLevelPack& record = FindOrCreatePack(levelPackId);
  const GDLevelPack* table = catalogue.levelPack ? catalogue.levelPack(levelPackId) : nullptr;
  if (table && !table->levelList.empty()) {
    // Only the first level in table order is opened; if it already has a record, that record is
    // kept as it is.
    record.GetLevel(table->levelList.front().Id, true);
    UpdateLevelPackInfo();
    return true;
  }
  engine::LogError("Failed somewhere in Unlocking LevelPack GDLevepPack[" + std::to_string(levelPackId) + "]");
  return false;
}

bool PDPack::UnlockLevelItem(const GDLevelItem& item) {
  FindOrCreatePack(item.ParentId).GetLevel(item.Id, true);
  // Adding a level can reallocate DataList and move its records, so this call is also needed to
  // relink activeLevel.
  UpdateLevelPackInfo();
  return true;
}

PDLevelPack* PDPack::GetLevelPack(int32_t id) {
  auto it = dLevelPack.find(id);
  // The index is used only when it is in range and the pack there still has this id. Otherwise the
  // scan below finds the pack, so lookups also work before the index has been rebuilt.
  if (it != dLevelPack.end() && it->second < LevelPackList.size() && LevelPackList[it->second].Id == id)
    return &LevelPackList[it->second];
  for (PDLevelPack& p : LevelPackList)
    if (p.Id == id) return &p;
  return nullptr;
}

PDLevelItem* PDPack::GetLevelItem(int32_t levelPackId, int32_t levelItemId) {
  PDLevelPack* pack = GetLevelPack(levelPackId);
  return pack ? pack->GetLevel(levelItemId, false) : nullptr;
}

bool PDPack::RemoveLevelPack(int32_t levelPackId) {
  auto it = std::find_if(LevelPackList.begin(), LevelPackList.end(),
                         [&](const PDLevelPack& p) { return p.Id == levelPackId; });
  if (it == LevelPackList.end()) return false;
  LevelPackList.erase(it);
  ListsChanged();
  return true;
}

bool PDPack::RemoveLevelItem(int32_t levelPackId, int32_t levelItemId) {
  PDLevelPack* pack = GetLevelPack(levelPackId);
  if (!pack) return false;
  auto& list = pack->DataList;
  auto it = std::find_if(list.begin(), list.end(), [&](const PDLevelItem& i) { return i.Id == levelItemId; });
  if (it == list.end()) return false;
  list.erase(it);
  // A pack is not kept without levels. RemoveLevelPack erases the element that pack and list refer
  // to, so neither may be used after it; it also calls ListsChanged itself.
  if (list.empty()) {
    RemoveLevelPack(levelPackId);
  } else {
    ListsChanged();
  }
  return true;
}

// The answer comes from the table's first level, not from the pack record's own IsLocked. A
// missing record, table or first level counts as locked, and so does a hidden first level.
bool PDPack::LevelPackLocked(int32_t levelPackId) {
  PDLevelPack* record = GetLevelPack(levelPackId);
  const GDLevelPack* table = catalogue.levelPack ? catalogue.levelPack(levelPackId) : nullptr;
  if (!record || !table || table->levelList.empty()) return true;
  const PDLevelItem* first = record->GetLevel(table->levelList.front().Id, false);
  if (!first || first->IsHidden) return true;
  return first->IsLocked;
}

void PDPack::TouchedLevelItem(int32_t levelPackId, int32_t levelItemId) {
  if (PDLevelItem* item = GetLevelItem(levelPackId, levelItemId)) {
    item->IsNew = false;
    UpdateLevelPackInfo();
  }
}

void PDPack::UpdateLevelPackInfo() {
  // Flags start from false on each call, so a range whose packs are gone turns off again.
  isQuestAvailable = isChallengeAvailable = hasNewStory = hasNewQuest = hasNewChallenge = false;
  for (const PDLevelPack& pack : LevelPackList) {
    const bool n = pack.AnyLevel([](const PDLevelItem& i) { return i.IsNew; });
    if (pack.Id == LevelPackIds::Story) {
      hasNewStory = n;
    } else if (pack.Id >= LevelPackIds::QuestFirst && pack.Id <= LevelPackIds::QuestLast) {
      isQuestAvailable = true;
      hasNewQuest = n;
    } else if (pack.Id >= LevelPackIds::ChallengeFirst && pack.Id <= LevelPackIds::ChallengeLast) {
      isChallengeAvailable = true;
      hasNewChallenge = n;
    }
  }
  ListsChanged();
}

// Call after any change that may move pack or level records. Relinking comes last, once the index
// matches the list again.
void PDPack::ListsChanged() {
  dLevelPack.clear();
  for (size_t i = 0; i < LevelPackList.size(); ++i) dLevelPack[LevelPackList[i].Id] = i;
  activeLevel.Relink(*this);
}

// A negative type becomes a huge size_t and fails the range check, so it reads as not visible.
bool PDPack::IsMenuVisible(MenuVisibilityType type) const {
  const auto i = static_cast<size_t>(type);
  return i < MenuVisibilityList.size() && MenuVisibilityList[i];
}

void PDPack::SetMenuVisible(MenuVisibilityType type, bool on) {
  const auto i = static_cast<size_t>(type);
  if (static_cast<int32_t>(type) < 0 || i >= static_cast<size_t>(MenuVisibilityType::Last)) return;
  // A list that is too short grows to full length with the new flags off, so the write below stays
  // in range.
  if (MenuVisibilityList.size() <= i) MenuVisibilityList.resize(static_cast<size_t>(MenuVisibilityType::Last), false);
  MenuVisibilityList[i] = on;
}

bool PDPack::HasSufficientResourceToUnlock(const GDLanternItem& item) const {
  switch (static_cast<LanternUpgradeType>(item.UpgradeRequiredType)) {
    case LanternUpgradeType::Ads: return CanShowRewardAds();
    case LanternUpgradeType::Paper: return item.UpgradeMin <= Paper.Value();
    case LanternUpgradeType::Gold: return item.UpgradeMin <= Gold.Value();
    default: return false;
  }
}

// Gold and paper unlock in one payment, while ads count up one per call. An unlinked item, too
// little currency or an unknown type returns false before anything changes.
bool PDPack::UnlockWithResouce(PDGDLanternItem& item) {
  if (!item.gdData || !item.pdData) return false;
  const GDLanternItem& t = *item.gdData;
  PDLanternItem& record = *item.pdData;
  const auto type = static_cast<LanternUpgradeType>(t.UpgradeRequiredType);
  if ((type == LanternUpgradeType::Paper && Paper.Value() >= t.UpgradeMin) ||
      (type == LanternUpgradeType::Gold && Gold.Value() >= t.UpgradeMin)) {
    (type == LanternUpgradeType::Paper ? Paper : Gold).Add(-t.UpgradeMin);
    record.IsHidden = false;
    record.IsLocked = false;
    record.IsNew = false;
    record.UpgradeApplied = t.UpgradeMin;
  } else if (type == LanternUpgradeType::Ads) {
    record.UpgradeApplied += 1;
    record.IsHidden = false;
    // With UpgradeMin 3, the first two ads leave the lantern visible but locked and new; the third
    // makes 3 >= 3 and unlocks it.
    const bool done = record.UpgradeApplied >= t.UpgradeMin;
    record.IsLocked = !done;
    record.IsNew = !done;
  } else {
    return false;
  }
  item.UpdateData();
  return true;
}

// Finds the pack by item.ParentId, not by the pack argument's id. Without a record for the level,
// the previous active level stays in place.
void PDPack::SetActiveLevel(const GDLevelPack& pack, const GDLevelItem& item) {
  PDLevelPack* pdPack = GetLevelPack(item.ParentId);
  PDLevelItem* record = pdPack ? pdPack->GetLevel(item.Id, false) : nullptr;
  if (!record) return;
  record->IsNew = false;
  activeLevel.InitCoreInfo(record, &item, pdPack, &pack);
}

// An unset callback counts as no; calling an empty std::function would throw.
bool PDPack::CanShowRewardAds() const { return catalogue.canShowRewardAds && catalogue.canShowRewardAds(); }

void PDPack::UpdateHash() {
  Gold.UpdateHashBeforeSaving();
  Paper.UpdateHashBeforeSaving();
  SlotCount.UpdateHashBeforeSaving();
}

// Stops at the first value that fails, so the energy and slot steps run only when all three pass.
bool PDPack::VerifyData() {
  if (!Gold.VerifyAndSetCacheValue()) return false;
  if (!Paper.VerifyAndSetCacheValue()) return false;
  if (!SlotCount.VerifyAndSetCacheValue()) return false;
  Energy.isVerified = true;
  Slot.UpdateInternalData();
  return true;
}

void PDPack::InitialiseFromLoad() {
  // A save from an older or edited file may carry short lists; bring them to shape.
  MenuVisibilityList.resize(static_cast<size_t>(MenuVisibilityType::Last), false);
  Slot.ValidateSlotCount();
  Lantern.InitData(catalogue.lanternItem);
  // Emptied before UpdateLevelPackInfo, which relinks activeLevel through ListsChanged.
  activeLevel = LevelStatusInfo{};
  UpdateLevelPackInfo();
  Energy.InitFromLoad();
  // Goes back to the -300 of a new pack, whatever the save held.
  timeShownInstitialAd = -static_cast<float>(DurationToNextInterstitialAd);
  if (!DailyReward) DailyReward = PDDailyRewardPack{};
}

// With a price of 50 and exactly 50 gold, the call succeeds when strictlyMore is false and fails
// when it is true; 51 gold is enough for both.
bool PDPack::TopupEnergyWithGold(bool strictlyMore) {
  const int32_t price = Energy.GoldRequiredForTopup();
  const bool enough = strictlyMore ? Gold.Value() > price : Gold.Value() >= price;
  if (!enough) return false;
  Gold.Add(-price);
  Energy.Energy = Energy.MaxEnergy;
  return true;
}

bool PDPack::ClaimDailyReward(const GDDailyRewardPack& schedule) {
  if (!DailyReward) DailyReward = PDDailyRewardPack{};
  PDDailyRewardPack& state = *DailyReward;
  const int32_t i = state.DueItemIndex(schedule);
  // A negative index means no item is due, and it must be ruled out before the cast to size_t
  // below.
  if (i < 0 || !state.CheckCanClaim()) return false;
  const GDDailyRewardItem& reward = schedule.DailyRewardList[static_cast<size_t>(i)];
  switch (static_cast<DailyRewardType>(reward.RType)) {
    case DailyRewardType::Paper: Paper.Add(reward.RValue); break;
    case DailyRewardType::Gold: Gold.Add(reward.RValue); break;
    case DailyRewardType::EnergyLimit:
    case DailyRewardType::EnergyRecharge:
      // For both energy types RValue is an upgrade code rather than an amount, so the limit and
      // rate are recalculated after it is added.
      Energy.AddUpgradeCode(reward.RValue);
      Energy.CalculateEnergyLimitAndRate();
      break;
    case DailyRewardType::Lantern:
      // The reward only reveals the lantern; its IsLocked is not touched here.
      if (PDGDLanternItem* lantern = Lantern.GetLantern(reward.RValue, true)) lantern->pdData->IsHidden = false;
      break;
    default: break;
  }
  // Advances the state only after the payout, since the due item was chosen from the state before
  // this claim.
  state.ClaimedNow();
  return true;
}

}  // namespace ug
