#pragma once
// A booted game taken headless past the splash (English, the consent question answered)
// to the main menu, for the tests of the menu's panes.
#include <filesystem>
#include <memory>

#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MainMenu2.h"
#include "game/player/PDManager.h"
#include "tests/support/game/BootedGame.h"

namespace ugtest {

struct MenuBoot : BootedGame {
  explicit MenuBoot(const std::filesystem::path& data) : BootedGame(Options(data)) {}
  ~MenuBoot() {
    ug::MainMenu2::PromptDelay = 1;
    ug::GameSplashScreenController::AnimationSeconds = 2;
  }

  ug::MainMenu2* Menu() const { return ug::MainMenu2::instance; }
  ug::PDManager& Player() const { return *ug::GameEngine::Instance()->Player(); }
  // True once the main menu is up and free to use.
  bool ToMenu() {
    if (!ug::GameEngine::Instance() || !ug::GameEngine::Instance()->IsInitialised()) return false;
    auto* splash = world.FindObjectOfType<ug::GameSplashScreenController>();
    if (!splash) return false;
    if (!Until([&] { return Menu() || (splash->LanguagePanel && splash->LanguagePanel->IsOpen()); })) return false;
    if (!Menu()) {
      splash->LanguagePanel->SetLanguage(0);
      splash->LanguagePanel->Confirm();
    }
    Until([&] { return Menu() && Menu()->ConfirmPopUp->IsOpen(); }, 120);
    if (Menu() && Menu()->ConfirmPopUp->IsOpen()) Menu()->ConfirmPopUp->ButtonCancel->Press();
    return Until([&] { return Menu() && !Menu()->IsUIBlocked() && Menu()->promptChainDone; });
  }

 private:
  // Short waits for the splash and the prompts while the game lives.
  static BootedGameOptions Options(const std::filesystem::path& data) {
    ug::MainMenu2::PromptDelay = 0;
    ug::GameSplashScreenController::AnimationSeconds = 0.2f;
    return {.dataDir = data};
  }
};

}  // namespace ugtest
