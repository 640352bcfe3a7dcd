#pragma once
// The level info popup: the level's name, the player's past results, the lanterns taken
// along, and the start button that spends the level's energy (or refuses, shaking the
// energy counter, with a way to refill).
#include <cstdint>
#include <string>

#include "game/data/GDAnimCurve.h"
#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Label;
}  // namespace engine

namespace ug {

struct GDLevelItem;
struct PDLevelItem;

class MMPLevelInfo : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPLevelInfo";
  static constexpr int SlotCount = 5;
  // Loaded from the curve set "EmptySlotShake" when the catalogue has it.
  static GDAnimCurve GV_ShakeRotZ;
  static GDAnimCurve GV_ShakeScale;
  static float GV_ShakeDuration;
  static void LoadCurves();
  // Rank letters by rank 0 to 8.
  static const char* RankLetter(int32_t rank);

  engine::Label* title = nullptr;
  engine::Label* info = nullptr;
  engine::Button* ButtonOk = nullptr;
  engine::Label* ButtonOkEnergyReq = nullptr;
  engine::Button* ButtonCancel = nullptr;
  engine::Button* ButtonLanterns = nullptr;
  engine::GameObject* Stats = nullptr;
  engine::Graphic* StarImg[3] = {nullptr, nullptr, nullptr};
  engine::Label* StatsHeading = nullptr;
  engine::Label* StatsData = nullptr;
  engine::Image* LanternImage[SlotCount] = {};
  engine::Label* LanternLabel[SlotCount] = {};
  float LanternShakeTimer[SlotCount] = {-1, -1, -1, -1, -1};
  engine::Label* RefusalText = nullptr;  // says why a start was refused
  engine::Label* LanternHeading = nullptr;
  engine::Label* Description = nullptr;  // the level's story line, until it has results
  engine::Button* ButtonTopUp = nullptr;
  const GDLevelItem* theLevelItem = nullptr;
  int32_t energyCounter = 0;
  float currentEnergy = 0;

  void SetLevelInfo(const GDLevelItem& gdli);
  // Start: spends the energy and starts the level, or refuses. True when it started.
  bool OnOk();
  void OnCancel();
  void OnShowLanternEquip();
  void OnLanternEquipClose();
  void LanguageChanged() override;
  void Update() override;

  // The two result columns of a level record.
  static std::string StatsHeadingText(const PDLevelItem& r, bool latest, bool paperAndGold);
  static std::string StatsDataText(const PDLevelItem& r, bool latest, bool paperAndGold);
  // The energy a start costs: the level's price once energy is shown, else nothing.
  static int32_t EnergyPrice(const GDLevelItem& gdli);

 private:
  void FillLanternSlots();
};

}  // namespace ug
