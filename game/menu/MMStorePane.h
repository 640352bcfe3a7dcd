#pragma once
// The store pane: gold exchanged for paper at fixed rates, the larger exchanges with a
// bonus. Each exchange is confirmed first, refused without enough gold, and saved at once.
#include <array>
#include <cstdint>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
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

class MMStorePane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMStorePane";
  static const std::array<MMExchangeRecord, 4> GoldToPaper;

  std::vector<MMStoreItemButton*> SV_GoldToPaper;

  // Builds the exchange list under the pane's own object.
  void Build(float topBarHeight);
  void OnFadeInStart() override { UpdateExchangeButtons(); }
  void LanguageChanged() override { UpdateExchangeButtons(); }
  void UpdateExchangeButtons();
  // Takes the price from gold and adds the paper; false (nothing changes) when the gold
  // is short of the price.
  static bool Exchange(PDPack& pd, const MMExchangeRecord& r);
};

}  // namespace ug
