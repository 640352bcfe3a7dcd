#pragma once
// A booted game for menu tests: the platform, the world and the frame loop, started at
// the splash as the executable starts, with helpers to run frames and press buttons.
#include <gtest/gtest.h>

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

using namespace ug;

struct Booted : BootedGame {
  explicit Booted(const std::filesystem::path& data) : BootedGame({.dataDir = data}) {}

  MainMenu2* Menu() const { return MainMenu2::instance; }
  PDPack& Player() const { return GameEngine::Instance()->Player()->GetData(); }
  // The menu is up with its first pane faded in and the prompts done.
  bool MenuReady() {
    return Until([this] { return Menu() && !Menu()->IsUIBlocked() && Menu()->promptChainDone; });
  }
  void Press(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    b->Press();
  }
};


// Answers the first-start prompt (targeted adverts) so the menu is free to use.
inline void AnswerConsent(Booted& g) {
  g.Until([&] { return g.Menu() && g.Menu()->ConfirmPopUp->IsOpen(); }, 120);
  if (g.Menu() && g.Menu()->ConfirmPopUp->IsOpen()) g.Press(g.Menu()->ConfirmPopUp->ButtonCancel);
}

// A booted game past the splash (in English on a first start), on its first pane.
inline void ToMenu(Booted& g) {
  ASSERT_TRUE(g.ok);
  auto* splash = g.world.FindObjectOfType<GameSplashScreenController>();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(g.Until([&] { return g.Menu() || (splash->LanguagePanel && splash->LanguagePanel->IsOpen()); }));
  if (!g.Menu()) {
    splash->LanguagePanel->SetLanguage(0);
    splash->LanguagePanel->Confirm();
  }
  AnswerConsent(g);
  ASSERT_TRUE(g.MenuReady());
}

// Short waits for the splash and the prompts while a test lives.
struct QuickMenu {
  QuickMenu() {
    MainMenu2::PromptDelay = 0;
    GameSplashScreenController::AnimationSeconds = 0.2f;
  }
  ~QuickMenu() {
    MainMenu2::PromptDelay = 1;
    GameSplashScreenController::AnimationSeconds = 2;
  }
};

}  // namespace ugtest
