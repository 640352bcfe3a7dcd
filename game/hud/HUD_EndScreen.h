#pragma once
// The end-of-level screen. It plays the result in steps over real time: a second's
// wait, the three stars one after another, the four score lines counting up, then
// the rank (after a win). A win then offers the reward screen; a loss offers the
// main menu and a retry, paid with energy once energy is in use (too little energy
// opens the top-up panel). It keeps what it shows (panes, star scales, texts, which
// buttons are up) for tests, scripted players and the view that draws it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/data/GDTypes.h"

namespace ug {

class HUD_EndScreenReward;
class LEManager;
class LEManagerHUD;

class HUD_EndScreen : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_EndScreen";
  static constexpr int StarCount = 3;
  static constexpr int RankCount = 9;  // one rank object per ScoreRanking value
  // After a loss the shown energy is refreshed every this many frames.
  static constexpr int EnergyRefreshFrames = 20;
  static constexpr float StartSeconds = 1.0f;
  static constexpr float StarSpeed = 0.6f;   // star timers grow by 0.6 per second
  static constexpr float StepDelay = 0.4f;   // each star and score line starts 0.4 s after the one before

  enum class ShowResultState : int32_t { None = 0, Start = 1, Star = 2, Score = 3, Rank = 4, Done = 5 };

  HUD_EndScreen();
  void Awake() override;
  void Update() override;

  void InitWinScreen() { InitScene(true); }
  void InitLoseScreen() { InitScene(false); }
  void InitScene(bool isWin);
  // One frame of the steps with the real frame time (Update calls it).
  void ManualUpdate(float unscaledDeltaTime);

  // The win screen's next button: the reward screen.
  void ShowReward();
  // The reward pane has dismissed its item: the next one.
  void DismissReward();
  void OnBackToMenu();
  void OnRetryButton();

  bool IsVisible() const { return isVisible; }
  void SetVisible(bool visible) { isVisible = visible; }
  // The reward pane (made on this object when the scene has none).
  HUD_EndScreenReward* EnsureReward();

  // ---- scene-set ----
  engine::AnimationCurve StarScale, StarAlpha, RankScale;
  HUD_EndScreenReward* RewardPane = nullptr;

  // ---- shown state ----
  bool isVisible = false;
  bool winPaneShown = false, losePaneShown = false, winTextGroupShown = false;
  bool winNextButtonShown = false;
  bool loseMenuButtonShown = false, loseRetryButtonShown = false, energyGroupShown = false;
  std::string RetryEnergyText, EnergyTextBar;
  bool starGroupShown = false;
  std::array<float, StarCount> starScale{}, starAlpha{};
  bool scoreGroupShown = false;
  std::string GameScore, HPScore, BonusScore, TotalScore, HPScoreHeader;
  bool rankGroupShown = false;
  float rankScale = 0;
  bool rewardPaneShown = false;

  // ---- state ----
  bool canShowEnergy = false;
  bool hasWon = false;
  LevelType levelType = LevelType::None;
  float startTimer = 0;
  std::array<float, StarCount> starTimer{};
  int32_t starCount = 0;
  std::array<float, 4> scoreTimer{};
  int32_t scoreValueGame = 0, scoreValueHP = 0, scoreValueBonus = 0, scoreValueTotal = 0;
  float rankTimer = 0;
  int32_t rankIdx = 0;
  int doneCounter = 0;
  float currentEnergy = 0;
  float requireEnergyForRetry = 0;
  ShowResultState resultState = ShowResultState::None;

 private:
  LEManager* Runner() const;
  LEManagerHUD* HUD() const;
  void Enter(ShowResultState s);
  void DrawStars();
  void DrawScores();
  void SetUpLossButtons();
  void RefreshEnergy(bool force);
  void Sound(const std::string& clip);
  bool lossButtonsSetUp_ = false;
  std::array<bool, StarCount> starSounded_{};
};

}  // namespace ug
