#pragma once
// The frame around the menu's panes: the top bar (back), the resource bar (paper, gold,
// energy with its recharge countdown), the bottom bar (catalogue, store, lanterns, daily
// reward), the main pane (story, quests, challenges) and the plain panes that say a part
// of the menu is not open yet.
#include <cstdint>
#include <string>

#include "game/data/GDAnimCurve.h"
#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ug {

struct PDEnergyPack;

class MMTopPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMTopPane";
  engine::Button* ButtonBack = nullptr;
  void LanguageChanged() override;
};

class MMTopResourcePane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMTopResourcePane";
  // Loaded from the curve set "ResourceShake" (curve 0, float 0) when the catalogue has it.
  static GDAnimCurve GV_ShakePosX;
  static float GV_ShakeDuration;
  static void LoadCurves();

  engine::GameObject* PaperAndGoldGO = nullptr;
  engine::GameObject* EnergyGO = nullptr;
  engine::Button* EnergyTopupButton = nullptr;
  engine::Label* TextPaper = nullptr;
  engine::Label* TextGold = nullptr;
  engine::Label* TextEnergy = nullptr;
  engine::Label* TextEnergyTimer = nullptr;  // time to the next recharge step
  PDEnergyPack* pdEnergy = nullptr;
  int32_t paperAmount = -1, goldAmount = -1, energyAmount = -1;
  int32_t tgtPaperAmount = 0, tgtGoldAmount = 0;
  float paperGoldUpdatetimer = 1;
  double energyLastUpdateTime = -1;
  struct Shake {
    bool on = false;
    float t = 0;
  };
  Shake shakeGold, shakePaper, shakeEnergy;

  void CheckForPaperAndGoldChanges();
  void UpdateUI_Energy();
  void UpdateEnergyUINow();
  void ConsumeEnergy(float amount);
  bool CanTopUp() const;
  void ShakeGold() { shakeGold = {true, 0}; }
  void ShakePaper() { shakePaper = {true, 0}; }
  void ShakeEnergy() { shakeEnergy = {true, 0}; }
  // "m:ss" to the next recharge step, empty when energy is full.
  static std::string CountdownText(const PDEnergyPack& energy, int64_t now);

  void OnFadeInStart() override;
  void Update() override;

 private:
  void StepShake(Shake& s, engine::Label* label);
};

class MMBottomPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMBottomPane";
  engine::Button* BtnEmaki = nullptr;
  engine::Button* BtnStore = nullptr;
  engine::Button* BtnStoreDummy = nullptr;
  engine::Button* BtnLantern = nullptr;
  engine::Button* BtnDailyReward = nullptr;
  engine::GameObject* DailyRewardBadge = nullptr;
  void OnFadeInStart() override;
};

class MMMainPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMMainPane";
  MMButton* StoryButton = nullptr;
  MMButton* QuestButton = nullptr;
  MMButton* ChallengeButton = nullptr;
  void OnFadeInStart() override;
};

// A pane or popup that other parts of the menu will fill: it names itself and says it is
// not open yet.
class MMPlaceholderPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMPlaceholderPane";
  engine::Label* Title = nullptr;
  engine::Label* Info = nullptr;
};

}  // namespace ug
