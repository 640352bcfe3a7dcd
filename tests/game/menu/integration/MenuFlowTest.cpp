// The way into the game on a booted game, headless: splash, first-start language choice,
// the menu in that language, the story pane, a level started from its info (energy
// charged or refused), and the return from the level to the pane that started it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/FrameLoop.h"
#include "engine/platform/AppVersion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/menu/GameBoot.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/data/GDManager.h"
#include "game/level/LELevelSession.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/GameSplashScreenController.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMCreditsPane.h"
#include "game/menu/MMLevelPackPane.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/menu/MMQuestListPane.h"
#include "game/menu/MMTimeLimitedButton.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDClock.h"
#include "game/player/PDManager.h"
#include "tests/game/menu/MenuBootFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

using ugtest::Booted;
using ugtest::AnswerConsent;
using ugtest::ToMenu;

// Unlike the other menu fixtures it boots nothing itself: each test makes its own game on `data`,
// so one of them can start the game twice on the same save.
class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Booted::PackageBuilt()) GTEST_SKIP() << "package not built";
  }
  // Held for the whole test and created before any game is booted.
  ugtest::QuickMenu quick;
  ugtest::TempDir data;
};
}  // namespace

TEST_F(MenuFlow, FirstStartAsksForALanguageAndTheMenuSpeaksIt) {
  Booted g(data.Path());
  ASSERT_TRUE(g.ok);
  auto* splash = g.world.FindObjectOfType<GameSplashScreenController>();
  ASSERT_NE(splash, nullptr);
  // The panel opens some frames after the start, so the test waits for it instead of counting
  // frames.
  ASSERT_TRUE(g.Until([&] { return splash->LanguagePanel->IsOpen(); }));
  MMPLanguagePane* pane = splash->LanguagePanel;
  EXPECT_FALSE(pane->AcceptShown()) << "nothing is chosen yet";
  EXPECT_FALSE(pane->CancelButton->gameObject().activeSelf()) << "a first choice cannot be cancelled";
  // Languages are offered in their own script. The button's index is also the text index checked
  // below, 1 for Japanese.
  EXPECT_EQ(MenuUI::LabelOf(pane->TextButton[1])->text, "日本語");
  g.Press(pane->TextButton[1]);
  // Accept appears only once a language has been picked.
  EXPECT_TRUE(pane->AcceptShown());
  g.Press(pane->AcceptButton);
  // The consent question comes after the language and has to be answered before the menu can load.
  AnswerConsent(g);
  ASSERT_TRUE(g.MenuReady());
  EXPECT_EQ(GameSettings::Instance()->TextIndex(), 1);
  EXPECT_EQ(MenuUI::LabelOf(g.Menu()->MainMenuPane->StoryButton->gameObject().GetComponent<engine::Button>())->text,
            "ストーリー");
  // A later change from the menu re-texts the labels at once.
  g.Menu()->Popup_Language();
  // Index 2 is Korean. No restart and no pane change follows, so the label must be re-texted in
  // place.
  g.Press(g.Menu()->LanguagePane->TextButton[2]);
  g.Press(g.Menu()->LanguagePane->AcceptButton);
  EXPECT_EQ(MenuUI::LabelOf(g.Menu()->MainMenuPane->StoryButton->gameObject().GetComponent<engine::Button>())->text,
            "스토리");
  // The localisation manager has to follow the new choice, not just the labels.
  EXPECT_EQ(LocalisationManager::instance->TextIndex(), 2);
}

TEST_F(MenuFlow, PanesFollowTheStackAndALevelReturnsToThePaneThatStartedIt) {
  Booted g(data.Path());
  ToMenu(g);
  MainMenu2* m = g.Menu();
  EXPECT_EQ(m->CurrentPane(), MenuPane::MainMenuPane);
  EXPECT_TRUE(m->BottomPane->gameObject().activeSelf());
  EXPECT_FALSE(m->TopResourcePane->gameObject().activeSelf()) << "no resource bar on the main pane";
  m->GotoStoryPane();
  // A pane can be shown while the UI is still blocked by the change, and the test waits for both
  // so that the next input is taken.
  ASSERT_TRUE(g.Until([&] { return m->StoryLevelPane->IsShown() && !m->IsUIBlocked(); }));
  EXPECT_TRUE(m->TopPane->gameObject().activeSelf());
  EXPECT_TRUE(m->TopResourcePane->gameObject().activeSelf());
  EXPECT_FALSE(m->MainMenuPane->gameObject().activeSelf());
  auto listed = m->StoryLevelPane->ListedButtons();
  ASSERT_EQ(listed.size(), 1u) << "a new save has reached only the first level";
  listed[0]->OnClick();
  ASSERT_TRUE(m->LevelInfoPopUp->IsOpen());
  ASSERT_TRUE(m->LevelInfoPopUp->OnOk());
  // The level is not running the moment OnOk returns; its scene comes up over the next frames.
  g.Frames(2);
  ASSERT_NE(GameEngine::Instance()->LevelSession()->RunnerInPlay(), nullptr) << "the level scene runs";
  // The menu is gone with its scene, so `m` must not be used again until it is fetched anew below.
  EXPECT_EQ(MainMenu2::instance, nullptr);
  EXPECT_TRUE(GameEngine::Instance()->InputEnabled());
  // The level's way back to the menu.
  GameEngine::Instance()->LoadMainMenu();
  ASSERT_TRUE(g.MenuReady());
  m = g.Menu();
  // The new menu was not told where to go: the pane the level was started from outlived the old
  // one.
  EXPECT_EQ(m->CurrentPane(), MenuPane::StoryLevelPane);
  EXPECT_TRUE(m->StoryLevelPane->gameObject().activeSelf());
  EXPECT_FALSE(m->MainMenuPane->gameObject().activeSelf());
  EXPECT_FALSE(GameEngine::Instance()->InputEnabled());
  // The restored stack must still have the main pane beneath the story pane, or there would be
  // nothing to go back to.
  m->Back();
  ASSERT_TRUE(g.Until([&] { return m->MainMenuPane->IsShown() && !m->IsUIBlocked(); }));
  EXPECT_FALSE(m->TopResourcePane->gameObject().activeSelf());
  EXPECT_FALSE(m->TopPane->gameObject().activeSelf());
}

TEST_F(MenuFlow, TheCreditsNameTheBuildAndTheSettingsOfferFullScreen) {
  Booted g(data.Path());
  ToMenu(g);
  MainMenu2* m = g.Menu();
  m->Goto(MenuPane::CreditPane);
  ASSERT_TRUE(g.Until([&] { return m->CreditPane->IsShown() && !m->IsUIBlocked(); }));
  // Compared with the build's own version, so the test needs no change from one release to the
  // next.
  EXPECT_EQ(m->CreditPane->VersionText->text, engine::AppBuildVersion());
  EXPECT_EQ(MenuUI::LabelOf(m->FullscreenButton)->text, "Full screen");
  g.Press(m->FullscreenButton);  // headless: there is no window to switch
}

TEST_F(MenuFlow, StartingALevelChargesItsEnergyOrRefusesWithAWayToRefill) {
  Booted g(data.Path());
  ToMenu(g);
  MainMenu2* m = g.Menu();
  PDPack& pd = g.Player();
  const GDLevelItem& first = GameEngine::Instance()->Data()->GetStoryLevelPack().levelList[0];
  // Guards the figures below: 4.9 is just too little only as long as the level costs 5.
  ASSERT_EQ(first.EnergyRequired, 5);

  // Before energy is shown, levels are free.
  pd.Energy.Energy = 1;
  // With energy at 1 and a cost of 5 the level would be refused, but as long as the energy menu is
  // hidden the price is 0.
  EXPECT_EQ(MMPLevelInfo::EnergyPrice(first), 0);

  pd.SetMenuVisible(MenuVisibilityType::Energy, true);
  // Just below the cost of 5. A check on a rounded value would let the level start.
  pd.Energy.Energy = 4.9f;
  m->Popup_LevelInfo(first);
  EXPECT_TRUE(m->LevelInfoPopUp->ButtonOkEnergyReq->gameObject().activeSelf());
  EXPECT_FALSE(m->LevelInfoPopUp->OnOk());
  // A refused start must not take any of the energy that is there.
  EXPECT_FLOAT_EQ(pd.Energy.Energy, 4.9f);
  EXPECT_TRUE(m->TopResourcePane->shakeEnergy.on);
  EXPECT_TRUE(m->LevelInfoPopUp->RefusalText->gameObject().activeSelf());
  EXPECT_TRUE(m->LevelInfoPopUp->ButtonTopUp->gameObject().activeSelf());
  EXPECT_TRUE(m->LevelInfoPopUp->IsOpen()) << "the popup stays open";
  EXPECT_EQ(GameEngine::Instance()->LevelSession()->RunnerInPlay(), nullptr);

  // Refilling with exactly the price in gold is refused; with one more it is done.
  const int32_t price = pd.Energy.GoldRequiredForTopup();
  // The top-up asks for more gold than it charges: with exactly the price it is refused, and with
  // price + 1 it goes through and leaves 1.
  pd.Gold.ResetValueTo(price);
  m->Popup_EnergyTopup();
  g.Press(m->ConfirmPopUp->ButtonApply);
  EXPECT_FLOAT_EQ(pd.Energy.Energy, 4.9f);
  EXPECT_TRUE(m->OkPopUp->IsOpen());
  // The refusal box is closed before the top-up is asked for again.
  g.Press(m->OkPopUp->ButtonOk);
  pd.Gold.ResetValueTo(price + 1);
  m->Popup_EnergyTopup();
  g.Press(m->ConfirmPopUp->ButtonApply);
  EXPECT_FLOAT_EQ(pd.Energy.Energy, pd.Energy.MaxEnergy);
  EXPECT_EQ(pd.Gold.Value(), 1);

  // The level's popup stayed open through the refusal and the refill, so the same start can simply
  // be tried again.
  ASSERT_TRUE(m->LevelInfoPopUp->OnOk());
  // The top-up filled the energy to its maximum, so the charge of 5 is taken from there.
  EXPECT_FLOAT_EQ(pd.Energy.Energy, pd.Energy.MaxEnergy - 5);
  g.Frames(1);
  EXPECT_NE(GameEngine::Instance()->LevelSession()->RunnerInPlay(), nullptr);
}

TEST_F(MenuFlow, QuestsAndChallengesOpenAndCloseByTheClock) {
  Booted g(data.Path());
  ToMenu(g);
  PDPack& pd = g.Player();
  const GDManager& gd = *GameEngine::Instance()->Data();
  // Reach the challenge packs: the story levels they wait for are won and the packs unlocked.
  for (const GDLevelItem& li : gd.GetStoryLevelPack().levelList) {
    // The record has to be made before the next line can fetch and change it.
    pd.UnlockLevelItem(li);
    PDLevelItem* r = pd.GetLevelItem(li.ParentId, li.Id);
    r->IsNew = false;
    r->HasCompleted = true;
  }
  for (const GDLevelPack& p : gd.GetChallengeList()) pd.UnlockLevelPack(p.Id);
  // Must come after the loop that unlocks all the packs, or the loop would bring it back. This is
  // why the lists expected below hold two packs.
  pd.RemoveLevelPack(3002);  // a pack the player has no record of is not listed

  // With no offset, the local weekday and hour are those passed to `at`.
  engine::WallClock::SetFakeUtcOffset(0);
  // The clock counts microseconds: whole days times 86400 plus the hours in seconds, all times a
  // million. 19 hours, for example, add 68,400 seconds.
  auto at = [](int y, int mo, int d, int h) {
    engine::WallClock::SetFakeNow((engine::WallClock::DaysFromCivil(y, mo, d) * 86400 + h * 3600) * 1000000);
  };
  MainMenu2* m = g.Menu();
  // Reads id and usable state of each listed button afresh on each call, in the order shown.
  auto enabled = [&] {
    std::vector<std::pair<int, bool>> out;
    for (MMQuestListButton* b : m->ChallengeListPane->ListedButtons())
      out.emplace_back(b->levelPack->Id, b->theButton->interactable);
    return out;
  };
  at(2026, 12, 23, 19);  // a Wednesday evening
  m->GotoChallengeLevelPane();
  // On Wednesday evening pack 3000 is open and 3001 is closed. A closed pack is still listed, with
  // its button disabled.
  EXPECT_EQ(enabled(), (std::vector<std::pair<int, bool>>{{3000, true}, {3001, false}}));
  auto buttons = m->ChallengeListPane->ListedButtons();
  // The closed pack says when it opens. The day's name is looked up in the current language, so
  // the check does not depend on English.
  EXPECT_NE(buttons[1]->NonAvailDesc->text.find(MenuUI::Tr("~DaySat")), std::string::npos);
  EXPECT_TRUE(buttons[1]->NonAvailDesc->gameObject().activeSelf());
  // The list reads the clock when the pane is shown, so the pane is left before the time is
  // changed.
  m->Back();
  at(2026, 12, 26, 10);  // a Saturday morning: the list is rebuilt when shown again
  m->GotoChallengeLevelPane();
  EXPECT_EQ(enabled(), (std::vector<std::pair<int, bool>>{{3000, false}, {3001, true}}));
  // A pack opens its levels on the quest level pane.
  m->ChallengeListPane->ListedButtons()[1]->OnClick();
  EXPECT_EQ(m->CurrentPane(), MenuPane::QuestLevelPane);
  // The stack keeps which pack was opened, not just the pane, so the quest level pane knows whose
  // levels to show.
  EXPECT_EQ(m->menuStack->Current().levelPackId, 3001);
  // The fake time belongs to the whole process, not to this game, and would carry over into later
  // tests.
  engine::WallClock::ResetOverrides();
}

TEST_F(MenuFlow, EnergyRechargesByTheSaveClockAcrossARestart) {
  // Pins the clock that the save's energy goes by, so only Advance moves it, and outlives both
  // games.
  PDClockPin clock(800'000'000);
  {
    Booted g(data.Path());
    ToMenu(g);
    PDPack& pd = g.Player();
    pd.SetMenuVisible(MenuVisibilityType::Energy, true);
    pd.Energy.Consume(60);  // 40 left, the clock restarts now
    // The block closes the first game before the second one boots on the same directory, so the
    // energy and its clock reach the second game only through this save.
    GameEngine::Instance()->Player()->Save();
  }
  clock.Advance(125);  // two whole steps and 5 s of the next while the game is closed
  Booted g(data.Path());
  ToMenu(g);
  MainMenu2* m = g.Menu();
  m->GotoStoryPane();
  ASSERT_TRUE(g.Until([&] { return m->TopResourcePane->IsShown(); }));
  g.Frames(2);
  // 125 s is two steps of 60 s and 5 s over. The two steps bring 40 to 41, half a point each.
  EXPECT_FLOAT_EQ(g.Player().Energy.Energy, 41.0f);
  EXPECT_EQ(m->TopResourcePane->TextEnergy->text, "41");
  // The 5 s left over count towards the next step: 60 - 5 = 55 s to go. Restarting the step at
  // boot would show 1:00.
  EXPECT_EQ(m->TopResourcePane->TextEnergyTimer->text, "0:55");
}

TEST_F(MenuFlow, TheTimeLimitedButtonNeedsQuickTapsInsideItsWindow) {
  PDClockPin clock(800'000'000);
  Booted g(data.Path());
  ToMenu(g);
  engine::GameObject* go = engine::GameObject::Create("TimeLimited");
  // The button goes on first, so that it is already on the object when Start runs; theButton is
  // not set by hand here.
  go->AddComponent<engine::Button>();
  auto* slow = go->AddComponent<MMTimeLimitedButton>();
  // The window began 10 s ago and has 1000 s left. The taps below take 20 s in all, so none of
  // them falls outside it.
  slow->StartTime = clock.Get() - 10;
  slow->EndTime = clock.Get() + 1000;
  slow->TapCountToUnlock = 5;
  // Called by hand so that the state is settled at once, with no frame in between.
  slow->Start();
  EXPECT_TRUE(slow->theButton->interactable);
  for (int i = 0; i < 5; ++i) {
    // Five taps are enough in number, but 3 s apart they do not add up.
    clock.Advance(3);
    slow->OnClick();
  }
  EXPECT_FALSE(slow->presetLoaded) << "slow taps never count";
  for (int i = 0; i < 5; ++i) {
    // At 1 s apart the same five taps unlock the preset, so it is the pace that counts.
    clock.Advance(1);
    slow->OnClick();
  }
  EXPECT_TRUE(slow->presetLoaded);
  EXPECT_EQ(g.Player().Paper.Value(), 3200);
  // The preset writes real progress: level 3 is won and level 4 is there as a new one.
  EXPECT_TRUE(g.Player().GetLevelItem(1000, 3)->HasCompleted);
  EXPECT_TRUE(g.Player().GetLevelItem(1000, 4)->IsNew);

  auto* late = engine::GameObject::Create("Late")->AddComponent<MMTimeLimitedButton>();
  // This object has no button of its own, so it borrows the first one's, and it must do so before
  // Start, which disables it.
  late->theButton = slow->theButton;
  // The window opens only 10 s from now. Time does not move before Start, so it runs too early.
  late->StartTime = clock.Get() + 10;
  late->EndTime = clock.Get() + 20;
  late->Start();
  EXPECT_FALSE(late->theButton->interactable) << "outside its window it starts disabled";
}

TEST_F(MenuFlow, AConfirmationBoxSendsOneAnswerHowEverOftenItIsPressed) {
  Booted g(data.Path());
  ToMenu(g);
  MainMenu2* m = g.Menu();
  int accepted = 0;
  m->Popup_Confirm("t", "a", "b", [&] { ++accepted; }, {});
  // Called directly and not through the buttons, so the box itself has to ignore the second
  // answer; a disabled button could not hide a failure here.
  m->ConfirmPopUp->onButtonAccept();
  m->ConfirmPopUp->onButtonAccept();
  m->ConfirmPopUp->onButtonCancel();
  EXPECT_EQ(accepted, 1);
}
