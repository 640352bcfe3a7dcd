#pragma once
// The game bar of a level: mana, trunk health, wave count and the next-wave panel
// with its speed buttons. It keeps what it shows (values, label texts, pulse sizes,
// which buttons are up) so the level's tests and scripted players can read it.
#include <string>

#include "engine/scene/Component.h"
#include "game/hud/HUD_LevelLink.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LEStoryHooks.h"

namespace ug {

class LEManager;

// The top bar (trunk, mana, wave count and score) can be hidden by the level's script
// (an interface unlock) while the story introduces the level; the pause button stays.
class HUD_Game : public engine::Component, public LEGameBarHooks, public LETopBarHooks {
 public:
  static constexpr const char* ClassName = "HUD_Game";

  // Shown score = score, shown mana = 0, shown trunk = trunk; the mana and wave
  // count arguments are not used (the bar counts up to the runner's values).
  void Init(float trunk, float score, float mana, int waveTotalCount) override;
  void UpdateMana() override;
  void SetManaFontSize(float v) override;
  void UpdateScore() override;
  void UpdateTrunkHP() override;
  void SetWaveStats(int waveStarted, int waveTotal) override;
  void SetNextButtonPanel(bool gameIsPaused, bool dialogIsUp, bool waveAnnounceIsOn,
                          bool gameIsSpedUp) override;

  bool IsVisible() const { return isVisible; }
  void SetVisible(bool visible) { isVisible = visible; }
  void SetTopBarVisible(bool visible) override { topBarShown = visible; }
  bool TopBarShown() const { return isVisible && topBarShown; }

  // One frame of the bar against the runner's values (Update calls it).
  void ManualUpdate(const LEManager& runner, float unscaledDeltaTime);
  void Update() override;

  // ---- shown state ----
  bool isVisible = false;
  bool topBarShown = true;
  float currentScore = 0;
  float currentMana = 0;
  float currentTrunkHP = 0;
  bool updateManaNow = false;
  float manaFontSizeCDT = 0, manaFontSize = 1;
  float waveFontSizeCDT = 0, waveFontSize = 1;
  float updateScoreTimer = 0;
  std::string ManaDisplay;
  std::string WaveDisplay;
  std::string TrunkHPDisplay;
  std::string ScoreDisplay;
  float manaLabelScale = 1, waveLabelScale = 1;
  bool nextButtonPanelActive = false;
  bool nextWaveButtonShown = false;
  bool speedUpButtonShown = false;
  bool speedNormButtonShown = false;
  int startedWave = -1;         // the wave count's started figure (-1 before any announcer)
  bool pauseSignShown = false;  // the runner's game is paused

  // The "tap Next wave" hint: the first wave waits for the next-wave button.
  bool NextWaveHintShown() const { return nextButtonPanelActive && nextWaveButtonShown && startedWave <= 1; }

 private:
  void ShowMana();
  void ShowTrunkHP();
  float shownMana_ = 0, shownTrunkHP_ = 0;  // the numbers the labels were last formatted from
  bool trunkCounting_ = false;
  float trunkTarget_ = 0, trunkStep_ = 0;
  HUD_LevelLink level_;
};

}  // namespace ug
