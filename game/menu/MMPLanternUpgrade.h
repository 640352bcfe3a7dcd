#pragma once
// The lantern upgrade popup: paper or gold put into a lit lantern in steps (10 gold or
// 100 paper a press), with the stats it would have shown before the choice is applied;
// a lantern upgraded by videos gets one step per video watched. Every upgrade is saved
// at once and reaches the equipped combination.
#include <cstdint>
#include <string>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace ug {

struct PDGDLanternItem;
class MMLanternInventoryItem;

class MMPLanternUpgrade : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPLanternUpgrade";

  int32_t IncStepGold = 10;
  int32_t IncStepPaper = 100;
  engine::Image* LanternImage = nullptr;
  engine::Label* title = nullptr;
  engine::Label* info = nullptr;  // the stats as they would be
  engine::Label* totalNum = nullptr;
  engine::GameObject* PaperGoldGroup = nullptr;
  engine::Label* availableNum = nullptr;
  engine::Label* usingNum = nullptr;
  engine::Button* ButtonPlus = nullptr;
  engine::Button* ButtonMinus = nullptr;
  engine::Button* ButtonApply = nullptr;
  engine::Button* ButtonCancel = nullptr;
  engine::GameObject* AdsGroup = nullptr;
  engine::Button* ButtonWatchAd = nullptr;
  engine::Button* ButtonAdClose = nullptr;
  MMLanternInventoryItem* theLanternMenuItem = nullptr;
  int32_t upgType = 0;  // LanternUpgradeType
  int32_t amountAvailable = 0;
  int32_t amountToApply = 0;
  int32_t amountApplied = 0;
  int32_t stepAmount = 0;
  int32_t maxAmount = 0;
  PDGDLanternItem* pdgdLanternItem = nullptr;
  std::string infoString;

  static MMPLanternUpgrade* Create(engine::GameObject* parent, MainMenu2* menu);
  void Init(PDGDLanternItem& pdgdli, MMLanternInventoryItem* mmlii);
  void Increament();
  void Decrement();
  // Puts the chosen amount into the lantern; false when nothing was chosen or the
  // currency is no longer there.
  bool Apply();
  void Cancel();
  void WatchAd();
  void UpgradeLanternWithAdSuccessful(bool result);

 private:
  void Refresh();
  // The inventory card, the equipped combination and the counters after a change.
  void AfterUpgrade();
};

}  // namespace ug
