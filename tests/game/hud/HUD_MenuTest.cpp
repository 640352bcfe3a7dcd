// The pause menu: pane transitions over 0.1 s of real time, resuming, the restart
// pane's energy price (free within 15 s of the level's first start), the top-up
// panel for a restart the player cannot afford, and the lantern images.
#include <gtest/gtest.h>

#include "game/hud/HUD_Menu.h"
#include "game/player/LevelStatusInfo.h"
#include "game/player/PDClock.h"
#include "tests/game/hud/TowerActionFixture.h"

namespace ugtest {
namespace {

using State = ug::HUD_Menu::TransitionState;

// Each test starts a level, pauses it through the runner and then feeds the menu its frames by
// hand, so transitions advance only as far as Run takes them. StartLevel must come before Pause,
// which reads the runner's level status.
class HUD_MenuTest : public TowerActionTest {
 protected:
  // Sets the energy flag and back-dates the first start before the pause, because the menu is
  // judged on both as soon as it opens. With 5 the level began five seconds ago, inside the 15 s
  // free window; with 100 it is well past it.
  void Pause(bool energyMenu, int64_t secondsSinceFirstStart) {
    pd->GetData().SetMenuVisible(ug::MenuVisibilityType::Energy, energyMenu);
    runner->LevelStatus()->firstGameTime = ug::PDClock::Now() - secondsSinceFirstStart;
    runner->OnGamePause();
    menu = hud->hudMenu;
    ASSERT_NE(menu, nullptr);
  }
  // Real-time frames of 1/100 s.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) menu->ManualUpdate(0.01f);
  }
  ug::HUD_Menu* menu = nullptr;
};

TEST_F(HUD_MenuTest, MainPaneGrowsInAndResumingLeavesTheMenu) {
  StartLevel();
  Pause(false, 100);
  EXPECT_TRUE(runner->IsPaused());
  EXPECT_EQ(menu->state, State::MainIn);
  // Five frames of 0.01 s are half of the 0.1 s transition, hence a scale of 0.5; the tolerance
  // absorbs the rounding of the summed steps.
  Run(5);
  EXPECT_NEAR(menu->mainPaneScale, 0.5f, 1e-4f);
  Run(5);
  EXPECT_EQ(menu->state, State::MainStay);
  EXPECT_TRUE(menu->mainPaneShown);

  // Resuming only starts the closing transition. The level stays paused until that has run its 0.1
  // s, so play never restarts behind a visible pane.
  menu->OnResume();
  EXPECT_EQ(menu->state, State::MainOut);
  EXPECT_TRUE(runner->IsPaused());
  Run(10);
  EXPECT_FALSE(runner->IsPaused());
  EXPECT_FALSE(hud->pauseMenuShown);
  EXPECT_FALSE(menu->mainPaneShown);
}

TEST_F(HUD_MenuTest, EarlyPauseOffersAFreeRestartAndTheQuitEnergyNote) {
  StartLevel();
  Pause(true, 5);
  EXPECT_TRUE(menu->canShowEnergy);
  menu->OnRestartDialog();
  EXPECT_FALSE(menu->energyGroupShown);
  EXPECT_TRUE(menu->confirmRestartButtonShown);
  EXPECT_FALSE(menu->confirmRestartButtonEnergyShown);
  EXPECT_FLOAT_EQ(menu->currentEnergy, menu->energyRequired);
  menu->OnRestartCancel();
  menu->OnQuitDialog();
  // Opening the dialog does not yet show the note. The 20 frames below cover the 0.1 s transition
  // and leave ten for the refresh that turns it on.
  EXPECT_FALSE(menu->quitEnergyInfoTextShown);
  Run(20);  // in the quit pane, refreshed every 10th frame
  EXPECT_EQ(menu->state, State::QuitStay);
  EXPECT_TRUE(menu->quitEnergyInfoTextShown);
}

TEST_F(HUD_MenuTest, LatePauseChargesEnergyAndAnUnaffordableRestartOpensTheTopUp) {
  StartLevel();
  pd->GetData().Energy.Energy = 3;
  Pause(true, 100);
  // Guards the premise: if the price were 3 or less, the restart below would be affordable and the
  // refusal would go untested.
  ASSERT_GT(menu->energyRequired, 3);
  EXPECT_EQ(menu->EnergyRequireText, std::to_string(static_cast<int>(menu->energyRequired)));
  menu->OnRestartDialog();
  EXPECT_TRUE(menu->energyGroupShown);
  EXPECT_TRUE(menu->confirmRestartButtonEnergyShown);
  EXPECT_EQ(menu->EnergyAvailText, "3");
  Run(10);
  // A refused restart must leave everything in place: the pane stays open and no scene is
  // requested.
  menu->OnRestart();
  EXPECT_EQ(hud->sfxPlayed.back(), "acButtonDenied");
  EXPECT_TRUE(hud->energyTopupShown);
  EXPECT_EQ(menu->state, State::RestartStay);
  EXPECT_TRUE(host.sceneRequests.empty());

  // With energy the restart goes through and is paid.
  pd->GetData().Energy.Energy = 50;
  Run(10);  // the pane refreshes the energy shown
  menu->OnRestart();
  Run(10);
  ASSERT_EQ(host.sceneRequests.size(), 1u);
  EXPECT_EQ(host.sceneRequests[0], "RestartLevel");
  // The price is taken exactly once; a price of 5, for example, would leave 45.
  EXPECT_FLOAT_EQ(pd->GetData().Energy.Energy, 50 - menu->energyRequired);
}

TEST_F(HUD_MenuTest, LanternImagesShowTheSlotsOnTheFirstPauseOnly) {
  StartLevel();
  ug::PDSlotPack& slots = pd->GetData().Slot;
  slots.SlotList.assign(5, ug::PDSlotItem{});
  for (int i = 0; i < 5; ++i) slots.SlotList[static_cast<size_t>(i)].Id = 100 + i;
  ug::GDLanternItem lantern;
  lantern.Id = 7;
  gd->dLantern[7] = &lantern;
  // One slot per case: 0 is hidden, 1 is visible but empty (-1), 2 holds a known lantern and 3 an
  // unknown one.
  slots.GetSlotItemByIndex(0)->IsHidden = true;
  for (int i = 1; i < 4; ++i) slots.GetSlotItemByIndex(i)->IsHidden = false;
  slots.GetSlotItemByIndex(1)->LanternId = -1;
  slots.GetSlotItemByIndex(2)->LanternId = 7;
  slots.GetSlotItemByIndex(3)->LanternId = 99;  // not in the catalogue
  Pause(false, 100);
  EXPECT_FALSE(menu->lanternImages[0].shown);
  EXPECT_EQ(menu->lanternImages[1].sprite, "LanternSlot");
  EXPECT_EQ(menu->lanternImages[2].sprite, "7");
  EXPECT_TRUE(menu->lanternImages[3].shown);
  EXPECT_EQ(menu->lanternImages[3].sprite, "");
  EXPECT_TRUE(menu->lanternPowerTextShown);

  runner->OnGameResume();
  // Slot 1 now holds lantern 7, so refilling the images on the second pause would change its
  // sprite to "7".
  slots.GetSlotItemByIndex(1)->LanternId = 7;
  runner->OnGamePause();
  EXPECT_EQ(menu->lanternImages[1].sprite, "LanternSlot");
}

TEST_F(HUD_MenuTest, LevelWithoutTheAvatarHidesTheLanterns) {
  StartLevel(100, /*hasAvatar=*/false);
  Pause(false, 100);
  for (const auto& img : menu->lanternImages) EXPECT_FALSE(img.shown);
  EXPECT_FALSE(menu->lanternPowerTextShown);
}

}  // namespace
}  // namespace ugtest
