#pragma once
// The pause menu of a level: the main pane with the equipped lanterns and their
// combination text, the restart pane with its energy price, and the quit pane with
// its energy note. Panes grow and shrink over 0.1 s of real time; leaving the main
// pane resumes the game, leaving the restart or quit pane restarts or quits through
// the HUD. It keeps what it shows (panes, scales, texts, lantern sprites) for tests
// and for the screen that draws it.
#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace ug {

class LEManager;
class LEManagerHUD;

class HUD_Menu : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_Menu";
  static constexpr int LanternImageCount = 5;
  // A restart or quit pane refreshes its energy texts every this many frames.
  static constexpr int RefreshEveryFrames = 10;

  enum class TransitionState : int32_t {
    None = 0,
    MainIn = 1,
    MainStay = 2,
    MainOut = 3,
    RestartIn = 4,
    RestartStay = 5,
    RestartOut = 6,
    QuitIn = 7,
    QuitStay = 8,
    QuitOut = 9,
  };

  // One of the five lantern images of the main pane.
  struct LanternImage {
    bool shown = true;
    std::string sprite;  // "" until set
  };

  // Called on each pause: the main pane grows in; the lanterns are shown the first
  // time only; the restart price is read.
  void Init();
  void Update() override;
  // One frame of the transitions with the real frame time (Update calls it).
  void ManualUpdate(float unscaledDeltaTime);

  void OnResume();
  void OnRestartDialog();
  void OnRestart();
  void OnRestartCancel();
  void OnQuitDialog();
  void OnQuit();
  void OnQuitCancel();

  // ---- scene-set ----
  float TransitionSpeed = 10;

  // ---- shown state ----
  bool mainPaneShown = false, restartPaneShown = false, quitPaneShown = false;
  float mainPaneScale = 0, restartPaneScale = 0, quitPaneScale = 0;
  std::array<LanternImage, LanternImageCount> lanternImages{};
  bool lanternPowerTextShown = false;
  std::string LanternPowerText;
  bool quitButtonShown = true;
  bool energyGroupShown = false;
  bool confirmRestartButtonShown = false, confirmRestartButtonEnergyShown = false;
  std::string EnergyAvailText, EnergyRequireText;
  bool quitEnergyInfoTextShown = false;

  // ---- state ----
  TransitionState state = TransitionState::None;
  float stateTimer = 0;
  int updateCounter = 0;
  bool hasInitialisedLantern = false;
  float currentEnergy = 0;
  float energyRequired = 0;
  bool canShowEnergy = false;

 private:
  LEManager* Runner() const;
  LEManagerHUD* HUD() const;
  void Enter(TransitionState s);
  void InitLanterns();
  void RefreshRestartPane();
  void RefreshQuitInfo();
  bool WithinFreeEnergy() const;
  void Confirm();
};

}  // namespace ug
