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
#include "game/player/TimeConstant.h"
#include "game/menu/MMCreditsPane.h"
#include "game/menu/MMEmakiPane.h"
#include "game/menu/MMLanternPane.h"
#include "game/menu/MMPDailyReward.h"
#include "game/menu/MMPLanternUpgrade.h"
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
    if (!engine::FontLibrary::Current().Primary()) GTEST_SKIP() << "no fonts";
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
  // Four offers below the heading and the tabs, each with a lit price button on the right.
  for (int i = 0; i < 4; ++i) {
    const float top = 960 - 84 - 72 - 60 - 16 - i * 134;
    EXPECT_GT(Count(rgba, {360, top - 100}, {510, top - 20}, Accent), 200) << "price button " << i;
    EXPECT_GT(Count(rgba, {40, top - 60}, {300, top - 8}, Light), 0) << "offer " << i;
  }
}

namespace {

// A player with three open slots, a lit lantern in the first, another lit one, one for
// gold still dark and one half-way lit by videos.
void GiveLanterns(PDPack& pd) {
  for (int32_t id : {100, 101, 102}) pd.Slot.GetSlotItem(id)->IsHidden = false;
  auto own = [&](int32_t id, bool locked, int32_t applied) {
    PDLanternItem* l = pd.Lantern.GetLantern(id, true)->pdData;
    l->IsHidden = false;
    l->IsLocked = locked;
    l->IsNew = false;
    l->UpgradeApplied = applied;
    pd.Lantern.GetLantern(id, false)->UpdateData();
  };
  own(50000101, false, 800);
  own(50010101, false, 300);
  own(50000202, true, 0);
  own(50000302, true, 1);
  pd.CanUpgradeLantern = true;
  pd.Slot.SetLanterns(50000101, -1, -1, -1, -1);
  pd.Paper.ResetValueTo(1250);
  pd.Gold.ResetValueTo(12);
  pd.SetMenuVisible(MenuVisibilityType::PaperAndGold, true);
}

}  // namespace

TEST_F(MenuPanesRender, TheLanternPaneShowsSlotsStatsAndTheStrip) {
  GiveLanterns(g->Player().GetData());
  MainMenu2* m = g->Menu();
  m->Popup_LanternEquipNull();
  g->Frames(120);
  const auto rgba = Draw("menu_lanterns");
  auto amber = [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.g < 0.95f && c.b < 0.6f; };
  auto warm = [](Color c) { return c.r > 0.4f && c.r > c.b + 0.2f; };
  auto white = [](Color c) { return c.r > 0.93f && c.g > 0.93f && c.b > 0.93f; };
  // The box sits below the top bar: its top at 868. Slots in a row under the title: the
  // first holds the lit amber lantern, the next two are empty, the last two closed.
  const float boxTop = 868, slotTop = boxTop - 76;
  auto slot = [&](int i) {
    const float x = 270 + (i - 2) * 102.0f;
    return std::pair<Vector2, Vector2>{{x - 40, slotTop - 90}, {x + 40, slotTop - 10}};
  };
  auto [s0From, s0To] = slot(0);
  auto [s1From, s1To] = slot(1);
  auto [s4From, s4To] = slot(4);
  EXPECT_GT(Count(rgba, s0From, s0To, amber), 20) << "the equipped lantern";
  EXPECT_EQ(Count(rgba, s1From, s1To, warm), 0) << "an empty slot";
  EXPECT_GT(Count(rgba, s4From, s4To, [](Color c) { return c.r > 0.25f && std::abs(c.r - c.b) < 0.05f; }), 4)
      << "the padlock of a closed slot";
  EXPECT_GT(Count(rgba, {30, slotTop - 186}, {510, slotTop - 136}, white), 4) << "the combination's stats";
  // The strip's cards (176 apart from x = 12): the first card's picture stays empty (its
  // lantern is in the slot); the second (the gold lantern, still dark) shows its picture
  // and a dimmed price, as its gold is short; the third its video count lit.
  const float cardTop = boxTop - 296 - 8, pictureTop = cardTop - 14, buttonBottom = cardTop - 430 + 14;
  auto card = [](int i) { return 12 + 176.0f * i; };
  EXPECT_EQ(Count(rgba, {card(0) + 30, pictureTop - 110}, {card(0) + 138, pictureTop}, warm), 0);
  EXPECT_GT(Count(rgba, {card(1) + 30, pictureTop - 110}, {card(1) + 138, pictureTop}, warm), 20);
  EXPECT_LT(Count(rgba, {card(1) + 12, buttonBottom}, {card(1) + 156, buttonBottom + 56}, Accent), 80) << "only the coin is gold";
  EXPECT_GT(Count(rgba, {card(2) + 12, buttonBottom}, {card(2) + 140, buttonBottom + 56}, Accent), 200);
}

TEST_F(MenuPanesRender, TheCatalogueShowsTheCreaturesMet) {
  PDPack& pd = g->Player().GetData();
  pd.Creature.GetCreature(3000101, true);
  pd.Creature.GetCreature(3000201, true)->IsNew = false;
  pd.Tower.GetTower(1000101, true);
  MainMenu2* m = g->Menu();
  m->Goto(MenuPane::EmakiPane);
  ASSERT_TRUE(g->Until([&] { return m->EmakiPane->IsShown() && !m->IsUIBlocked(); }));
  g->Frames(2);
  const auto rgba = Draw("menu_catalogue");
  // Two cards in the first row under the tabs (the left one new, with its badge), none in
  // the second.
  const float rowTop = 960 - 84 - 72 - 60 - 10 - 4;
  auto light = [](Color c) { return c.r > 0.6f && c.g > 0.6f; };
  EXPECT_GT(Count(rgba, {20, rowTop - 80}, {100, rowTop - 10}, light), 30) << "the beetle's icon";
  EXPECT_GT(Count(rgba, {282, rowTop - 80}, {362, rowTop - 10}, light), 30) << "the ant's icon";
  EXPECT_GT(Count(rgba, {200, rowTop - 30}, {262, rowTop - 4}, Accent), 20) << "the beetle's new badge";
  EXPECT_EQ(Count(rgba, {462, rowTop - 30}, {524, rowTop - 4}, Accent), 0) << "the ant was seen";
  EXPECT_EQ(Count(rgba, {20, rowTop - 176 - 12 - 170}, {520, rowTop - 176 - 12}, light), 0) << "no third kind";
  // The creatures tab is lit, the towers tab dimmed.
  const float tabY = 960 - 84 - 72 - 30;
  auto green = [](Color c) { return c.g > 0.4f && c.g > c.r + 0.1f; };
  EXPECT_GT(Count(rgba, {30, tabY - 10}, {100, tabY + 10}, green), Count(rgba, {300, tabY - 10}, {370, tabY + 10}, green));
}

TEST_F(MenuPanesRender, TheCreditsListItsSections) {
  MainMenu2* m = g->Menu();
  m->Goto(MenuPane::CreditPane);
  ASSERT_TRUE(g->Until([&] { return m->CreditPane->IsShown() && !m->IsUIBlocked(); }));
  const auto rgba = Draw("menu_credits");
  auto gold = [](Color c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.55f; };
  // The first section's title in gold near the top of the list, its line under it.
  const float listTop = 960 - 84 - 72 - 30;
  EXPECT_GT(Count(rgba, {150, listTop - 56}, {390, listTop}, gold), 10) << "a section title";
  EXPECT_GT(Count(rgba, {100, listTop - 94}, {440, listTop - 56}, Light), 10) << "its line";
}

TEST_F(MenuPanesRender, TheStoreOffersEnergyOnItsOwnTab) {
  PDPack& pd = g->Player().GetData();
  pd.SetMenuVisible(MenuVisibilityType::Energy, true);
  pd.Energy.Energy = 2;
  MainMenu2* m = g->Menu();
  m->Goto(MenuPane::StorePane);
  ASSERT_TRUE(g->Until([&] { return m->StorePane->IsShown() && !m->IsUIBlocked(); }));
  m->StorePane->EnergyTab->Press();
  g->Frames(2);
  const auto rgba = Draw("menu_store_energy");
  const float top = 960 - 84 - 72 - 60 - 16;
  EXPECT_GT(Count(rgba, {360, top - 100}, {510, top - 20}, Accent), 200) << "the refill's price";
  EXPECT_GT(Count(rgba, {40, top - 60}, {300, top - 8}, [](Color c) { return c.r > 0.9f && c.g > 0.75f && c.b < 0.5f; }),
            10)
      << "its name";
  EXPECT_EQ(Count(rgba, {360, top - 234}, {510, top - 154}, Accent), 0) << "no paper offers on this tab";
}

TEST_F(MenuPanesRender, TheUpgradePopupPreviewsTheStatsOfTheChosenAmount) {
  GiveLanterns(g->Player().GetData());
  MainMenu2* m = g->Menu();
  m->Popup_LanternEquipNull();
  g->Frames(60);
  m->LanternPopup->GetItem(50000101)->ResourceButton->Press();
  MMPLanternUpgrade* up = m->LanternUpgradePopUp;
  ASSERT_TRUE(up->IsOpen());
  up->ButtonPlus->Press();
  up->ButtonPlus->Press();
  g->Frames(20);
  const auto rgba = Draw("menu_lantern_upgrade");
  // The box is centred (480 x 720): the lantern at its top, the raised stats in yellow
  // under the name, the amount between minus and plus, the upgrade button lit.
  const float boxTop = 480 + 360;
  auto amber = [](Color c) { return c.r > 0.9f && c.g > 0.6f && c.g < 0.95f && c.b < 0.6f; };
  auto yellow = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b < 0.3f; };
  EXPECT_GT(Count(rgba, {220, boxTop - 136}, {320, boxTop - 16}, amber), 30) << "the lantern";
  EXPECT_GT(Count(rgba, {60, boxTop - 250}, {480, boxTop - 198}, yellow), 4) << "a raised stat";
  EXPECT_GT(Count(rgba, {290, 480 - 360 + 18}, {490, 480 - 360 + 96}, Accent), 300) << "upgrade";
  EXPECT_EQ(up->amountToApply, 200);
}
