#pragma once
// The lantern pane: every lantern the player has seen on a sideways strip, the five
// equip slots above it and the stats of what is equipped. Lanterns are dragged from the
// strip into slots, between slots and back (the drag-and-drop controller applies each
// move to the slots, the weapon system and the save); each card also lights (unlocks) a
// lantern for paper, gold or videos, and opens the upgrade popup of a lit one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace ug {

struct GDLanternItem;
struct PDGDLanternItem;
class MMLanternLoadout;
class MMLanternPane;

namespace VUI {
class UIDragger;
class UIDropper;
class UIDraggerDropperController;
}  // namespace VUI

// Marks one of the five equip slots.
class MMLanternSlot : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMLanternSlot";
};

// One card of the strip: the lantern's picture (dragged to equip it), name, stats, and
// its unlock or upgrade button.
class MMLanternInventoryItem : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMLanternInventoryItem";
  static constexpr float Width = 168, Height = 430;

  int32_t LanternId = 0;
  engine::Image* icon = nullptr;
  engine::Label* title = nullptr;
  engine::Label* description = nullptr;
  engine::GameObject* ResourceGroup = nullptr;
  engine::Label* ResourceText = nullptr;
  engine::Button* ResourceButton = nullptr;
  engine::GameObject* NewBadge = nullptr;
  engine::GameObject* LockBadge = nullptr;
  VUI::UIDragger* dragger = nullptr;
  const GDLanternItem* gdBase = nullptr;
  PDGDLanternItem* pdgdLanternItem = nullptr;
  engine::CanvasGroup* canvasG = nullptr;
  std::string strBuffer;
  MMLanternPane* pane = nullptr;

  static MMLanternInventoryItem* Create(engine::GameObject* parent, MMLanternPane* pane, int32_t lanternId);
  void InitGDLanternItem();
  // Shown and faded in from clamp(timer, 0, 1) by the unscaled frame time.
  void StartFadeIn(float timer);
  void UpdateDataInfo();
  void SetDnD(VUI::UIDraggerDropperController* ctrl, VUI::UIDropper* dropper);
  VUI::UIDragger* GetDragger() const { return dragger; }
  // The card's button: the unlock box, the upgrade popup, or a shake of the counter
  // that is short.
  void UpgradePopup();
  // Lights the lantern for its price (paper or gold); false when the price is not there.
  bool UnlockLanternAccept();
  void UnlockLanternCancel();
  void UnlockLanternWithAdSuccessful(bool result);
  void Update() override;

  // "{0:N0}{1}" price or "{0:N0}/{1:N0}{2}" progress, with the currency's icon.
  static std::string ResourceLabel(const GDLanternItem& gd, int32_t applied, bool locked);
  static const char* CurrencySprite(int32_t upgradeRequiredType);

 private:
  bool fading_ = false;
  float fadeT_ = 1;
  bool affordable_ = true;
};

class MMLanternPane : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMLanternPane";

  std::function<void()> onClose;
  VUI::UIDraggerDropperController* controller = nullptr;
  std::vector<MMLanternInventoryItem*> items;
  engine::Label* ComboCaption = nullptr;
  engine::Label* ComboStats = nullptr;
  engine::Button* ButtonClose = nullptr;

  static MMLanternPane* Create(engine::GameObject* parent, MainMenu2* menu);
  // Menu start: the slots, the strip's cards and the link to the player's data.
  void InitAfterStartup();
  // Opening: every card re-read, the slots laid out from the player's slots, the strip
  // revealed, the resource bar shown.
  void Init(std::function<void()> closeEvent);
  // After a lantern was received: every card re-read.
  void InitInventory();
  void CheckAllLanternUpgradeAvailability();
  void OnClose();
  // After an unlock or upgrade: the lantern's stats everywhere, and the combination.
  void LanternChanged(int32_t lanternId);
  MMLanternInventoryItem* GetItem(int32_t lanternId) const;
  MMLanternLoadout* Loadout() const { return loadout_.get(); }
  void LanguageChanged() override;
  void Update() override;

 private:
  // "What the slots give" over the stats, or how to equip when nothing is.
  void UpdateCaption();
  std::unique_ptr<MMLanternLoadout> loadout_;
};

}  // namespace ug
