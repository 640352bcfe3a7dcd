#pragma once
// A booted game for menu tests: the platform, the world and the frame loop, started at
// the splash as the executable starts, with helpers to run frames and press buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MainMenu2.h"
#include "game/player/PDManager.h"

namespace ugtest {

using namespace ug;

inline const std::filesystem::path kPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

struct Booted {
  BootOptions options;
  std::unique_ptr<DesktopPlatform> platform;
  GameEngineOwner engineOwner;
  engine::World world;
  std::unique_ptr<engine::FrameLoop> loop;
  bool ok = false;

  explicit Booted(const std::filesystem::path& data) {
    options.dataDir = data;
    options.packageDir = kPackage;
    platform = std::make_unique<DesktopPlatform>(options);
    world.MakeCurrent();
    GameBoot::Prepare(world, options, engineOwner);
    loop = std::make_unique<engine::FrameLoop>(world);
    GameBoot::Start(*loop, nullptr);
    ok = GameEngine::Instance() && GameEngine::Instance()->IsInitialised();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
  }
  // Runs frames until `done` or the cap; true when it came true.
  template <class F>
  bool Until(F done, int cap = 600) {
    for (int i = 0; i < cap; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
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
