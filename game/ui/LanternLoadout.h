#pragma once
// What lantern drag and drop needs from the rest of the game: the lantern table,
// the player's slots and finds, the weapon system's combination, and saving.
// The lantern pane supplies it (player data plus weapon system).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GDLantern.h"

namespace engine {
struct Sprite;
}

namespace ug::VUI {

struct LanternSlotInfo {
  bool hidden = false;
  int32_t lanternId = -1;  // -1: empty
};

class LanternLoadout {
 public:
  virtual ~LanternLoadout() = default;
  // The table lantern, or null for an unknown id.
  virtual const GDLanternItem* GetLantern(int32_t id) = 0;
  // Every lantern id of the table, in inventory order.
  virtual std::vector<int32_t> LanternIds() = 0;
  // The player's slot with this id (100..104); nullopt when missing.
  virtual std::optional<LanternSlotInfo> GetSlot(int32_t slotId) = 0;
  // False for lanterns the player has not found (hidden or missing records).
  virtual bool IsLanternFound(int32_t id) = 0;
  virtual bool CanUpgradeLantern(int32_t id) = 0;
  // The five slot lanterns in slot order (-1 empty); also written into the player's slots.
  virtual void SetLanternCombo(const std::array<int32_t, 5>& ids) = 0;
  // Recomputes the combination and returns its stats text.
  virtual std::string CalculateLanternCombo() = 0;
  virtual void ClearIsNew(int32_t lanternId) = 0;
  virtual void Save() = 0;
  virtual std::shared_ptr<engine::Sprite> GetSprite(const std::string& key) = 0;
};

}  // namespace ug::VUI
