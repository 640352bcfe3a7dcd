/*
 * Moves panes and popups between shown and hidden. A pane's FadeIn and FadeOut only set flags and
 * start the transition; FixedUpdate then moves the alpha step by step and settles the end state.
 * Popups have no alpha of their own here and leave the work to their VRectTransform.
 */
#include "game/menu/MMPane.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameEngine.h"
#include "game/menu/MainMenu2.h"
#include "game/player/PDManager.h"
#include "game/ui/VRectTransform.h"

namespace ug {

float MMPane::FadeSpeed = 2.0f;

void MMPane::FadeIn(bool unblockUi) {
  if (vRT) vRT->Show();
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  isFading = true;
  isFadeIn = true;
  unblockUIAfterFadeIn = unblockUi;
  OnFadeInStart();
}

void MMPane::FadeOut() {
  if (vRT) vRT->Hide();
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  isFading = true;
  isFadeIn = false;
}

bool MMPane::IsShown() const {
  return gameObject().activeInHierarchy() && !isFading && (!canvasG || canvasG->alpha >= 1.0f);
}

void MMPane::FixedUpdate() {
  if (!isFading || !canvasG) return;
  // At FadeSpeed 2 a full fade takes half a second; a fade reversed midway goes on from the
  // current alpha.
  const float step = FadeSpeed * engine::Time::fixedDeltaTime();
  canvasG->alpha = std::clamp(canvasG->alpha + (isFadeIn ? step : -step), 0.0f, 1.0f);
  if (isFadeIn && canvasG->alpha >= 1.0f) {
    isFading = false;
    // OnFadeInEnd is tied to the unblock request: a fade-in started with false ends without it.
    if (unblockUIAfterFadeIn) {
      if (menu) menu->BlockUI(false);
      OnFadeInEnd();
    }
  } else if (!isFadeIn && canvasG->alpha <= 0.0f) {
    isFading = false;
    gameObject().SetActive(false);
  }
}

void MMPopup::ShowPopup() {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (vRT) vRT->Show();
}

void MMPopup::Hide() {
  // A popup inside an inactive parent is switched off at once instead of playing a transition.
  if (vRT && gameObject().activeInHierarchy()) {
    vRT->Hide();
  } else {
    gameObject().SetActive(false);
  }
}

bool MMPopup::IsOpen() const {
  // A popup counts as closed as soon as its hide transition starts.
  return gameObject().activeSelf() && (!vRT || vRT->GetTransitingState() != VUI::VUTransitionType::Out);
}

void MMButton::SetVisible(bool b) {
  if (gameObject().activeSelf() != b) gameObject().SetActive(b);
}

void MMButton::SetIsNew(bool b) {
  isNew = b;
  if (NewBadge && NewBadge->activeSelf() != b) NewBadge->SetActive(b);
}

void MMButton::CheckHasNew() {
  if (ButtonType == NButton::None) return;
  GameEngine* ge = GameEngine::Instance();
  if (ge && ge->Player()) SetIsNew(ge->Player()->IsNew(ButtonType, -1, -1));
}

}  // namespace ug
