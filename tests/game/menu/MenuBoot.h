#pragma once
// A booted game taken headless past the splash (English, the consent question answered)
// to the main menu, for the tests of the menu's panes.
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

inline const std::filesystem::path MenuPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

struct MenuBoot {
  ug::BootOptions options;
  std::unique_ptr<ug::DesktopPlatform> platform;
  ug::GameEngineOwner engineOwner;
  engine::World world;
  std::unique_ptr<engine::FrameLoop> loop;

  static bool PackageBuilt() { return std::filesystem::exists(MenuPackage / "assets" / "tower.bin"); }

  explicit MenuBoot(const std::filesystem::path& data) {
    ug::MainMenu2::PromptDelay = 0;
    ug::GameSplashScreenController::AnimationSeconds = 0.2f;
    options.dataDir = data;
    options.packageDir = MenuPackage;
    platform = std::make_unique<ug::DesktopPlatform>(options);
    world.MakeCurrent();
    ug::GameBoot::Prepare(world, options, engineOwner);
    loop = std::make_unique<engine::FrameLoop>(world);
    ug::GameBoot::Start(*loop, nullptr);
  }
  ~MenuBoot() {
    ug::MainMenu2::PromptDelay = 1;
    ug::GameSplashScreenController::AnimationSeconds = 2;
  }

  ug::MainMenu2* Menu() const { return ug::MainMenu2::instance; }
  ug::PDManager& Player() const { return *ug::GameEngine::Instance()->Player(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop->RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
  }
  template <class F>
  bool Until(F done, int cap = 600) {
    for (int i = 0; i < cap && !done(); ++i) Frames(1);
    return done();
  }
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
};

}  // namespace ugtest
