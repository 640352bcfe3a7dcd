// The menu's panes drawn offscreen over a booted game: the settings pane with its
// sliders and lit choices, and the daily reward calendar with today's day.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/core/TimeConstant.h"
#include "game/menu/MMPDailyReward.h"
#include "game/menu/MMSettingPane.h"
#include "game/menu/MMStorePane.h"
#include "game/player/PDClock.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;
using engine::Color;
using engine::Vector2;

namespace {

constexpr int W = 270, H = 480;  // half of the 540 x 960 canvas

class MenuPanesRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    surface = engine::OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    if (!engine::FontLibrary::Instance().Primary()) GTEST_SKIP() << "no fonts";
    device = std::make_unique<engine::GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    engine::RenderDevice::SetCurrent(device.get());
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
  }
  void TearDown() override {
    g.reset();
    engine::RenderDevice::SetCurrent(nullptr);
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
  std::unique_ptr<ugtest::MenuBoot> g;
};

}  // namespace

TEST_F(MenuPanesRender, TheSettingsPaneShowsItsVolumesAndChoices) {
  MainMenu2* m = g->Menu();
  m->Goto(MenuPane::SettingPane);
  ASSERT_TRUE(g->Until([&] { return m->SettingPane->IsShown() && !m->IsUIBlocked(); }));
  m->SettingPane->musicSlider->SetValue(0.5f);
  m->SettingPane->ToggleVibration.Btn[0]->Press();
  g->Frames(3);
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

TEST_F(MenuPanesRender, TheCalendarLightsTodayAndCountsDownTheNextDay) {
  PDClockPin clock(50'000'000);
  PDPack& pd = g->Player().GetData();
  pd.DailyReward->RewardClaimed = 1;
  pd.DailyReward->LastRewardClaimDT = clock.Get() - TimeConstant::OneDayInSec + 3 * 3600;
  MainMenu2* m = g->Menu();
  m->Popup_DailyReward();
  g->Frames(20);
  auto rgba = Draw("menu_daily_countdown");
  // The grid's first row: day 1 claimed (left), day 2 counting down (middle), day 3 ahead.
  const Vector2 gridTop{270 - 235, 480 + 410 - 80 - 10};
  auto cell = [&](int col) {
    const float x = gridTop.x + col * 150;
    return std::pair<Vector2, Vector2>{{x + 4, gridTop.y - 146}, {x + 136, gridTop.y - 4}};
  };
  auto [d1From, d1To] = cell(0);
  auto [d2From, d2To] = cell(1);
  EXPECT_GT(Count(rgba, d1From, d1To, Accent), 4) << "day 1's tick";
  EXPECT_LT(Count(rgba, d2From, d2To, Accent), 20) << "day 2 is not lit while it counts down";
  EXPECT_GT(Count(rgba, d2From, d2To, Light), 10) << "its countdown is written";
  clock.Advance(3 * 3600 + 1);
  g->Frames(2);
  rgba = Draw("menu_daily_today");
  EXPECT_GT(Count(rgba, d2From, d2To, Accent), 400) << "day 2 lights up when it opens";
}

TEST_F(MenuPanesRender, TheStoreListsItsFourExchanges) {
  MainMenu2* m = g->Menu();
  m->Goto(MenuPane::StorePane);
  ASSERT_TRUE(g->Until([&] { return m->StorePane->IsShown() && !m->IsUIBlocked(); }));
  const auto rgba = Draw("menu_store");
  // Four offers below the heading, each with a lit price button on the right.
  for (int i = 0; i < 4; ++i) {
    const float top = 960 - 84 - 90 - i * 134;
    EXPECT_GT(Count(rgba, {360, top - 100}, {510, top - 20}, Accent), 200) << "price button " << i;
    EXPECT_GT(Count(rgba, {40, top - 60}, {300, top - 8}, Light), 0) << "offer " << i;
  }
}
