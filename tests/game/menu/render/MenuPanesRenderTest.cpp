// The menu's panes drawn offscreen over a booted game: the settings pane with its
// sliders and lit choices, and the daily reward calendar with today's day.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MMSettingPane.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "tests/support/TempDir.h"

using namespace ug;
using engine::Color;
using engine::Vector2;

namespace {

constexpr int W = 270, H = 480;  // half of the 540 x 960 canvas
const std::filesystem::path kPackage = std::filesystem::path(UG_BINARY_DIR) / "package";

class MenuPanesRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kPackage / "assets" / "tower.bin")) GTEST_SKIP() << "package not built";
    surface = engine::OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    if (!engine::FontLibrary::Instance().Primary()) GTEST_SKIP() << "no fonts";
    device = std::make_unique<engine::GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    engine::RenderDevice::SetCurrent(device.get());
    MainMenu2::PromptDelay = 0;
    GameSplashScreenController::AnimationSeconds = 0.2f;
    options.dataDir = data.Path();
    options.packageDir = kPackage;
    platform = std::make_unique<DesktopPlatform>(options);
    world.MakeCurrent();
    GameBoot::Prepare(world, options);
    loop = std::make_unique<engine::FrameLoop>(world);
    GameBoot::Start(*loop, nullptr);
    ASSERT_TRUE(GameEngine::Instance() && GameEngine::Instance()->IsInitialised());
    // Past the splash in English, the consent question answered.
    auto* splash = world.FindObjectOfType<GameSplashScreenController>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(Until([&] { return Menu() || (splash->LanguagePanel && splash->LanguagePanel->IsOpen()); }));
    if (!Menu()) {
      splash->LanguagePanel->SetLanguage(0);
      splash->LanguagePanel->Confirm();
    }
    Until([&] { return Menu() && Menu()->ConfirmPopUp->IsOpen(); }, 120);
    if (Menu() && Menu()->ConfirmPopUp->IsOpen()) Menu()->ConfirmPopUp->ButtonCancel->Press();
    ASSERT_TRUE(Until([&] { return Menu() && !Menu()->IsUIBlocked() && Menu()->promptChainDone; }));
  }
  void TearDown() override {
    if (GameEngine::Instance()) GameEngine::DestroyInstanceForTests();
    MainMenu2::PromptDelay = 1;
    GameSplashScreenController::AnimationSeconds = 2;
    engine::RenderDevice::SetCurrent(nullptr);
  }

  MainMenu2* Menu() const { return MainMenu2::instance; }
  template <class F>
  bool Until(F done, int cap = 600) {
    for (int i = 0; i < cap && !done(); ++i) loop->RunFrame(engine::FrameLoop::DefaultHeadlessFrameSeconds);
    return done();
  }
  std::vector<uint8_t> Draw(const char* shot) {
    engine::UISystem::SetScreenSize(W, H);
    engine::RenderPipeline::Render(*device, W, H, [](engine::RenderDevice& d) { engine::UISystem::Draw(d); });
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(device->ReadPixels(W, H, rgba));
    engine::ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots" / (std::string(shot) + ".png"), W,
                                    H, rgba);
    return rgba;
  }
  // Pixels in a canvas rectangle (540 x 960 units, y up from the bottom) that match `is`.
  template <class F>
  int Count(const std::vector<uint8_t>& rgba, Vector2 from, Vector2 to, F is) const {
    int n = 0;
    for (float y = from.y; y < to.y; y += 2)
      for (float x = from.x; x < to.x; x += 2) {
        const int px = std::clamp(int(x * W / 540), 0, W - 1), py = std::clamp(int(y * H / 960), 0, H - 1);
        const size_t i = (size_t(py) * W + size_t(px)) * 4;
        n += is(Color(rgba[i], rgba[i + 1], rgba[i + 2], 255) / 255.0f);
      }
    return n;
  }
  static bool Accent(Color c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.35f; }
  static bool Light(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.7f; }

  ugtest::TempDir data;
  std::unique_ptr<engine::OffscreenSurface> surface;
  std::unique_ptr<engine::GlesRenderDevice> device;
  BootOptions options;
  std::unique_ptr<DesktopPlatform> platform;
  engine::World world;
  std::unique_ptr<engine::FrameLoop> loop;
};

}  // namespace

TEST_F(MenuPanesRender, TheSettingsPaneShowsItsVolumesAndChoices) {
  MainMenu2* m = Menu();
  m->Goto(MenuPane::SettingPane);
  ASSERT_TRUE(Until([&] { return m->SettingPane->IsShown() && !m->IsUIBlocked(); }));
  m->SettingPane->musicSlider->SetValue(0.5f);
  m->SettingPane->ToggleVibration.Btn[0]->Press();
  Until([] { return false; }, 3);
  const auto rgba = Draw("menu_settings");
  // Rows from the top: music, effects, voice, quality, vibration, camera, notifications.
  const float rowTop = 960 - 84 - 80, step = 82;
  auto row = [&](int i) { return std::pair<Vector2, Vector2>{{230, rowTop - i * step - 74}, {530, rowTop - i * step}}; };
  auto [musicFrom, musicTo] = row(0);
  auto [sfxFrom, sfxTo] = row(1);
  const int musicFill = Count(rgba, musicFrom, musicTo, Accent), sfxFill = Count(rgba, sfxFrom, sfxTo, Accent);
  EXPECT_GT(musicFill, 10) << "the music slider's fill is drawn";
  EXPECT_LT(musicFill, sfxFill * 3 / 4) << "half a music fill against a full effects fill";
  auto [vibFrom, vibTo] = row(4);
  EXPECT_GT(Count(rgba, vibFrom, {380, vibTo.y}, Accent), 40) << "'Off' is lit";
  EXPECT_EQ(Count(rgba, {390, vibFrom.y}, vibTo, Accent), 0) << "'On' is not";
  EXPECT_GT(Count(rgba, {10, musicFrom.y}, {220, musicTo.y}, Light), 5) << "the row's caption is written";
}
