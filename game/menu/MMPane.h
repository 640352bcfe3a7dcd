#pragma once
// Bases of the menu's screens: a full-screen pane that fades in and out through its alpha
// group, a popup that zooms in and deactivates itself after hiding, and a menu button
// with an optional "new" badge.
#include "engine/scene/Component.h"
#include "game/core/MenuNavigationStack.h"
#include "game/player/PDTypes.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace ug {

namespace VUI {
class VRectTransform;
}

class MainMenu2;

// Index into the menu's sound list.
enum class MMSFX : int32_t {
  PaneTransitionIn = 0,
  ButtonConfirmed = 1,
  ButtonDenied = 2,
  RewardNormal = 3,
  RewardGood = 4,
  RewardExcellent = 5
};

class MMPane : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMPane";
  static float FadeSpeed;  // alpha per second

  MenuPane pane = MenuPane::None;
  engine::CanvasGroup* canvasG = nullptr;
  VUI::VRectTransform* vRT = nullptr;
  bool isFading = false;
  bool isFadeIn = false;
  bool unblockUIAfterFadeIn = false;
  MainMenu2* menu = nullptr;

  virtual void InitAfterStartup() {}
  virtual void OnFadeInStart() {}
  virtual void OnFadeInEnd() {}
  // Re-reads every shown text after a language change.
  virtual void LanguageChanged() {}

  void FadeIn(bool unblockUi);
  void FadeOut();
  // Fully shown and not fading.
  bool IsShown() const;
  void FixedUpdate() override;
};

class MMPopup : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMPopup";
  VUI::VRectTransform* vRT = nullptr;
  MainMenu2* menu = nullptr;

  // Activates the popup and plays its show transition.
  virtual void ShowPopup();
  // Plays the hide transition; the popup deactivates itself at its end.
  virtual void Hide();
  bool IsOpen() const;
  virtual void LanguageChanged() {}
};

class MMButton : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMButton";
  NButton ButtonType = NButton::None;
  engine::GameObject* NewBadge = nullptr;
  bool isNew = false;

  void SetVisible(bool b);
  void SetIsNew(bool b);
  bool IsNew() const { return isNew; }
  virtual void CheckHasNew();
  void Start() override { CheckHasNew(); }
};

}  // namespace ug
