#pragma once
// The lantern pane's link to the game: the lantern table, the player's slots and
// lanterns, the weapon system's combination, and the save. Every change of the slots
// goes to the player's slot records and the weapon system together; the pane's
// drag-and-drop controller saves right after.
#include <functional>

#include "game/ui/LanternLoadout.h"

namespace ug {

class PDManager;
class WeaponSystem;
struct GDLanternPack;

class MMLanternLoadout : public VUI::LanternLoadout {
 public:
  MMLanternLoadout(PDManager& player, WeaponSystem& weapons, const GDLanternPack& table)
      : player_(player), weapons_(weapons), table_(table) {}

  // The player's copy with its upgrades applied, else the table record.
  const GDLanternItem* GetLantern(int32_t id) override;
  const GDLanternItem* GetTableLantern(int32_t id) const;
  std::vector<int32_t> LanternIds() override;
  std::optional<VUI::LanternSlotInfo> GetSlot(int32_t slotId) override;
  bool IsLanternFound(int32_t id) override;
  // Lit, upgrades allowed for the player, and not yet at its full upgrade.
  bool CanUpgradeLantern(int32_t id) override;
  void SetLanternCombo(const std::array<int32_t, 5>& ids) override;
  std::string CalculateLanternCombo() override;
  void ClearIsNew(int32_t lanternId) override;
  void Save() override;
  std::shared_ptr<engine::Sprite> GetSprite(const std::string& key) override;

  // Told when a lantern stopped being new (its card's badge goes).
  std::function<void(int32_t)> onSeen;

 private:
  PDManager& player_;
  WeaponSystem& weapons_;
  const GDLanternPack& table_;
};

}  // namespace ug
