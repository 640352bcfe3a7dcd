/*
 * Answers the lantern pane's questions from the lantern table and the player's pack, and passes
 * slot changes on to the slot records and the weapon system. It holds references only, so the
 * player, the weapon system and the table must outlive it.
 */
#include "game/menu/MMLanternLoadout.h"

#include "game/level/WeaponSystem.h"
#include "game/menu/MMLanternArt.h"
#include "game/player/PDManager.h"

namespace ug {

const GDLanternItem* MMLanternLoadout::GetTableLantern(int32_t id) const {
  for (const GDLanternItem& l : table_.lanternList)
    if (l.Id == id) return &l;
  return nullptr;
}

const GDLanternItem* MMLanternLoadout::GetLantern(int32_t id) {
  // The address handed out lies inside the player's entry. An entry without gdData falls back to
  // the table.
  if (PDGDLanternItem* own = player_.GetData().Lantern.GetLantern(id, false); own && own->gdData) return &own->gdActive;
  return GetTableLantern(id);
}

std::vector<int32_t> MMLanternLoadout::LanternIds() {
  std::vector<int32_t> ids;
  ids.reserve(table_.lanternList.size());
  for (const GDLanternItem& l : table_.lanternList) ids.push_back(l.Id);
  return ids;
}

std::optional<VUI::LanternSlotInfo> MMLanternLoadout::GetSlot(int32_t slotId) {
  const PDSlotItem* s = player_.GetData().Slot.GetSlotItem(slotId);
  if (!s) return std::nullopt;
  return VUI::LanternSlotInfo{s->IsHidden, s->LanternId};
}

bool MMLanternLoadout::IsLanternFound(int32_t id) {
  const PDGDLanternItem* own = player_.GetData().Lantern.GetLantern(id, false);
  return own && own->pdData && !own->pdData->IsHidden;
}

bool MMLanternLoadout::CanUpgradeLantern(int32_t id) {
  const PDPack& pd = player_.GetData();
  const PDGDLanternItem* own = player_.GetData().Lantern.GetLantern(id, false);
  // With UpgradeMax 5, a lit lantern at 4 applied passes and one at 5 fails.
  return pd.CanUpgradeLantern && own && own->pdData && own->gdData && !own->pdData->IsHidden &&
         !own->pdData->IsLocked && own->pdData->UpgradeApplied < own->gdData->UpgradeMax;
}

void MMLanternLoadout::SetLanternCombo(const std::array<int32_t, 5>& ids) {
  PDPack& pd = player_.GetData();
  pd.Slot.SetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
  // Unlike GetLantern, this lookup gives null for a lantern the player has no entry for, with no
  // fall back to the table.
  weapons_.InitFromSlots(ids, [&pd](int32_t id) -> const GDLanternItem* {
    PDGDLanternItem* l = pd.Lantern.GetLantern(id, false);
    return l ? &l->gdActive : nullptr;
  });
}

std::string MMLanternLoadout::CalculateLanternCombo() {
  // The combination is worked out before its text is read; "a, b, " then comes out as "a, b".
  weapons_.CalculateLanternCombo();
  // Each stat ends with ", "; the last one needs none on screen.
  std::string text = weapons_.GetComboStats();
  while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == '\n')) text.pop_back();
  return text;
}

void MMLanternLoadout::ClearIsNew(int32_t lanternId) {
  player_.Touched_LanternItem(lanternId);
  if (onSeen) onSeen(lanternId);
}

void MMLanternLoadout::Save() { player_.Save(); }

std::shared_ptr<engine::Sprite> MMLanternLoadout::GetSprite(const std::string& key) {
  // The key only finds the element whose picture is drawn. The first match wins, and an unknown
  // key gets the picture of element 0.
  for (const GDLanternItem& l : table_.lanternList)
    if (std::string(l.SpriteKey) == key) return MMLanternArt::Lantern(l.ElementType);
  return MMLanternArt::Lantern(0);
}

}  // namespace ug
