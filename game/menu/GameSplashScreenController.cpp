/*
 * Builds the splash screen, runs the title animation and then hands over to the main menu. Update
 * advances the animation and ends it once through SplashAnimationCompleted. With a language
 * loaded, that goes straight to GoOnToMenu; otherwise the language pane opens, and its notice
 * reaches GoOnToMenu through a two-frame routine. GoOnToMenu gives BeforeMenu a chance to show
 * something over the popup canvas first.
 */
#include "game/menu/GameSplashScreenController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEngine.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/ApplicationInfo.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MenuUI.h"

namespace ug {

float GameSplashScreenController::AnimationSeconds = 2.0f;

GameSplashScreenController* GameSplashScreenController::Build(engine::Scene&) {
  using namespace MenuUI;
  engine::GameObject* canvas = MenuUI::Canvas("SplashCanvas", nullptr, 0);
  RectOf(Panel("Backdrop", canvas, Backdrop))->Stretch();
  engine::GameObject* title = Rect("Title", canvas);
  RectOf(title)->Place({0.5f, 0.5f}, {500, 220}, {0, 80});
  auto* group = title->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  engine::Label* name = Text(title, "Name", 64);
  name->text = "Ula's Grove";
  name->color = GoldText;
  engine::GameObject* sub = Rect("Leaf", title);
  RectOf(sub)->Place({0.5f, 0}, {320, 8}, {0, 40}, {0.5f, 0});
  sub->AddComponent<engine::Image>()->color = ButtonColour;

  engine::GameObject* version = Rect("Version", canvas);
  RectOf(version)->Place({0.5f, 0}, {400, 40}, {0, 24}, {0.5f, 0});
  engine::Label* v = Text(version, "Text", 20);
  v->color = engine::Color(0.6f, 0.7f, 0.62f, 1);
  version->AddComponent<ApplicationInfo>()->label = v;

  engine::GameObject* popups = MenuUI::Canvas("SplashPopups", nullptr, 30);
  auto* controller = canvas->AddComponent<GameSplashScreenController>();
  controller->title = title;
  controller->titleGroup = group;
  controller->popupCanvas = popups;
  controller->LanguagePanel = MMPLanguagePane::Create(popups);
  // The pane stays hidden until the animation ends with no language loaded.
  controller->LanguagePanel->gameObject().SetActive(false);
  return controller;
}

void GameSplashScreenController::Update() {
  if (animationDone) return;
  animTime += engine::Time::unscaledDeltaTime() * speedMul;
  const float k = std::clamp(animTime / AnimationSeconds, 0.0f, 1.0f);
  // Fades in twice as fast as it rises: fully opaque at k = 0.5, one second in at the default
  // length and speed.
  if (titleGroup) titleGroup->alpha = std::clamp(k * 2.0f, 0.0f, 1.0f);
  // Ease-out from y = 40 to the 80 that Build placed it at: k = 0.5 gives 40 + 40 * 0.75 = 70, so
  // most of the rise comes early.
  if (title) MenuUI::RectOf(title)->SetAnchoredPosition({0, 40 + 40 * (1 - (1 - k) * (1 - k))});
  if (k >= 1) {
    animationDone = true;
    SplashAnimationCompleted();
  }
}

void GameSplashScreenController::SplashAnimationCompleted() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge || !ge->IsInitialised()) return;
  const LocalisationManager* loc = ge->Localisation();
  if (loc && loc->IsReady()) {
    GoOnToMenu();
    return;
  }
  waitingForLanguage = true;
  if (LanguagePanel) {
    // The pane and this controller live and die with the splash scene.
    if (!subscribed_) LanguagePanel->LanguageChangeNotificator.Add([this] { LanguageChanged(); });
    // A repeated call must not add a second handler, or one choice would start the menu routine
    // twice.
    subscribed_ = true;
    LanguagePanel->Show(false);
  } else {
    engine::LogError("Splash: no language pane; opening the menu without a language");
    ge->LoadMainMenu();
  }
}

void GameSplashScreenController::LanguageChanged() { StartRoutine(LoadMenuAfterTwoFrames()); }

engine::Routine GameSplashScreenController::LoadMenuAfterTwoFrames() {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  GoOnToMenu();
}

void GameSplashScreenController::GoOnToMenu() {
  // Captures nothing and looks the engine up when run, so a popup may hold it longer than this
  // controller lives.
  const auto toMenu = [] {
    if (GameEngine* ge = GameEngine::Instance()) ge->LoadMainMenu();
  };
  // The static hook is emptied before the call, so it is asked once and a hook set during the call
  // is kept.
  if (auto ask = std::move(BeforeMenu)) {
    BeforeMenu = nullptr;
    if (ask(popupCanvas, toMenu)) return;
  }
  toMenu();
}

}  // namespace ug
