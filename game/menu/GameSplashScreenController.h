#pragma once
// The splash: the title rises and fades in, then the game goes on to the main menu; on
// the very first start (no language chosen yet) the language pane opens first and the
// menu follows two frames after the choice.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Scene;
}  // namespace engine

namespace ug {

class MMPLanguagePane;

class GameSplashScreenController : public engine::Component {
 public:
  static constexpr const char* ClassName = "GameSplashScreenController";
  // Seconds of the splash animation at speed 1.
  static float AnimationSeconds;

  MMPLanguagePane* LanguagePanel = nullptr;
  engine::CanvasGroup* titleGroup = nullptr;
  engine::GameObject* title = nullptr;
  float speedMul = 1;
  float animTime = 0;
  bool animationDone = false;
  bool waitingForLanguage = false;

  // Adds the splash's screen and controller to the scene being built.
  static GameSplashScreenController* Build(engine::Scene& scene);

  // Asked once, when the splash would open the main menu: something to show first (the
  // offer to go back into a lost level) over `popups`. It returns true when it shows
  // something, and then calls `toMenu` for the menu when it is done, if ever.
  static inline std::function<bool(engine::GameObject* popups, std::function<void()> toMenu)> BeforeMenu;
  engine::GameObject* popupCanvas = nullptr;

  void SplashAnimationCompleted();
  void LanguageChanged();
  void SetSplashSpeedMul(float speed) { speedMul = speed; }
  void Update() override;

 private:
  engine::Routine LoadMenuAfterTwoFrames();
  void GoOnToMenu();
  bool subscribed_ = false;
};

}  // namespace ug
