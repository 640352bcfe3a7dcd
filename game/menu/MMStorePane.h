#pragma once
// The store pane: on one tab gold exchanged for paper at fixed rates, the larger
// exchanges with a bonus; on the other (once energy is part of the game) gold for a full
// refill of energy. Each exchange is confirmed first, refused without enough gold, and
// saved at once.
#include <array>
#include <cstdint>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace ug {

struct PDPack;

struct MMExchangeRecord {
  const char* Key;
  const char* DescriptionKey;
  int32_t BasePaper;
  int32_t PaperReceived;
  int32_t BonusPercent;
  int32_t GoldPrice;
};

class MMStoreItemButton : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMStoreItemButton";
  engine::Button* theButton = nullptr;
  engine::Label* Name = nullptr;
  engine::Label* Description = nullptr;
  engine::Label* Price = nullptr;
  const MMExchangeRecord* record = nullptr;
  MainMenu2* menu = nullptr;

  void UpdateInfo();
  void OnClick();
};

// The energy refill offer: its price follows the energy that is missing.
class MMStoreEnergyItem : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMStoreEnergyItem";
  engine::Button* theButton = nullptr;
  engine::Label* Name = nullptr;
  engine::Label* Description = nullptr;
  engine::Label* Price = nullptr;
  MainMenu2* menu = nullptr;

  void UpdateInfo();
  // The refill box of the menu (the price asked, or why not).
  void OnClick();
  void Update() override;

 private:
  float refreshTimer_ = 0;
};

class MMStorePane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMStorePane";
  static const std::array<MMExchangeRecord, 4> GoldToPaper;

  std::vector<MMStoreItemButton*> SV_GoldToPaper;
  engine::GameObject* GoldToPaperGroup = nullptr;
  engine::GameObject* GoldToEnergyGroup = nullptr;
  engine::Image* Brush_GoldToPaper = nullptr;  // the tabs' backgrounds
  engine::Image* Brush_GoldToEnergy = nullptr;
  engine::Button* EnergyTab = nullptr;
  MMStoreEnergyItem* SV_GoldToEnergy = nullptr;

  // Builds the tabs and the exchange lists under the pane's own object.
  void Build(float topBarHeight);
  void OnFadeInStart() override;
  void LanguageChanged() override { UpdateExchangeButtons(); }
  void OnGoldToPaperTab();
  void OnGoldToEnergyTab();
  void UpdateExchangeButtons();
  // Takes the price from gold and adds the paper; false (nothing changes) when the gold
  // is short of the price.
  static bool Exchange(PDPack& pd, const MMExchangeRecord& r);
};

}  // namespace ug
