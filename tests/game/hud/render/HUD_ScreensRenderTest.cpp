// Offscreen frames of the level's end and pause screens over a played level (the 3D
// level is left out: only the HUD's canvases are drawn): the stars, score lines, rank
// and buttons after the end screen's steps, the reward pane with its video offer and
// the video playing, the energy top-up, the pause menu's panes with the game bar's
// pause button, the fader and the tamper marker; and a tap on a drawn button does what
// the button says.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/io/Paths.h"
#include "engine/platform/AdService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "game/data/GDManager.h"
#include "game/fx/IconSprites.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EndScreenReward.h"
#include "game/hud/HUD_EndScreenView.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_GameView.h"
#include "game/hud/HUD_Menu.h"
#include "game/hud/HUD_MenuView.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"
#include "tests/game/hud/EndScreenFixture.h"
#include "tests/game/level/LevelRunnerFixture.h"
#include "tests/support/game/UICanvas.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace ug;
using namespace ugtest;

namespace {

constexpr int W = 270, H = 480;  // half of the 540 x 960 canvas
const std::filesystem::path PackageDir = std::filesystem::path(UG_BINARY_DIR) / "package";

GDLEItem GoldUnlock(int32_t id, int32_t next, int32_t gold) {
  GDLEItem r = Record(id, next, GDLEType::ITEM_Unlock);
  r.SetI(ITEM_Unlock::I_ItemType, static_cast<int32_t>(ItemUnlockType::Gold));
  r.SetI(ITEM_Unlock::I_ItemId1, 0);
  r.SetI(ITEM_Unlock::I_ItemId2, 0);
  r.SetI(ITEM_Unlock::I_ItemId3, 0);
  r.SetI(ITEM_Unlock::I_ItemVal1, gold);
  r.SetI(ITEM_Unlock::I_ItemVal2, 0);
  return r;
}

class HUDScreensRender : public LevelRunnerTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(PackageDir / "assets" / "lang_en.bin")) GTEST_SKIP() << "no package";
    if (!canvas.Ready()) GTEST_SKIP() << canvas.Missing();
    SetPackageFolder(PackageDir);
    SpriteAsset::SetDefault(IconSprites::Build());
    LevelRunnerTest::SetUp();
    localisation = std::make_unique<LocalisationManager>(DefaultLanguageList(), DefaultCommonFont());
    ASSERT_TRUE(localisation->LoadLocalisationData(0, LocalisationManager::NoVoiceIndex));
    level.SetUp(host);
  }
  void TearDown() override {
    level.TearDown(host);
    LevelRunnerTest::TearDown();
    localisation.reset();
    SetPackageFolder({});
  }

  // A level of 10 trunk health with the HUD's views, played until its end: won after
  // `damage` (with `gold` paid on the win), or lost.
  void Play(bool win, float damage = 0, int32_t gold = 0) {
    std::vector<GDLEItem> script = {Start(gold > 0 ? 3 : 2), Step(2, 0, win ? 6 : -1)};
    if (gold > 0) script.push_back(GoldUnlock(3, 2, gold));
    Build(std::move(script));
    gameView = HUD_GameView::Build(runner->gameObject(), game, runner);
    endView = HUD_EndScreenView::Build(runner->gameObject(), hud);
    menuView = HUD_MenuView::Build(runner->gameObject(), hud);
    Frames(2);
    hud->SetFade(0);  // the level's script would fade the screen in
    if (damage > 0) runner->TrunkTakeDamage(damage);
    if (!win) runner->TrunkTakeDamage(100);
    for (int i = 0; i < 30 && !runner->IsLevelCompleted(); ++i) Frames(1);
  }
  // Seconds of frames at 60 per second (real time runs with them).
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
      Frames(1);
      ads.Update(1.0f / 60.0f);
    }
  }
  // Light text pixels in a canvas rectangle.
  int TextPixels(const std::vector<uint8_t>& rgba, Vector2 from, Vector2 to) const {
    return canvas.Count(rgba, from, to, [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.7f; });
  }
  static bool Golden(Color c) { return c.r > 0.85f && c.g > 0.65f && c.b < 0.4f; }
  static bool Green(Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.2f; }
  // Presses the drawn button as a tap would.
  void Tap(engine::GameObject* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    button->GetComponent<Button>()->Press();
  }
  engine::GameObject* EndButton(const char* name) {
    auto* b = endView->Find(name);
    return b ? b->object : nullptr;
  }
  engine::GameObject* MenuButton(const char* name) {
    auto* b = menuView->Find(name);
    return b ? b->object : nullptr;
  }

  UICanvas canvas{W, H};
  std::unique_ptr<LocalisationManager> localisation;
  EndScreenWorld level;
  std::unique_ptr<PDManager>& pd = level.pd;
  engine::LocalAdService& ads = level.ads;
  HUD_GameView* gameView = nullptr;
  HUD_EndScreenView* endView = nullptr;
  HUD_MenuView* menuView = nullptr;
};

TEST_F(HUDScreensRender, WinShowsEarnedStarsTheScoreLinesTheRankAndTheRewardsButton) {
  Play(true, 2);  // 8 of 10: two stars
  ASSERT_TRUE(runner->IsLevelCompleted());
  Seconds(1.5f);
  auto stars = canvas.Draw("EndWinStars");
  EXPECT_FALSE(endView->scoreGroup->activeSelf()) << "scores before the stars are done";
  Seconds(7);
  auto done = canvas.Draw("EndWinDone");
  const HUD_EndScreen& end = *hud->hudEnd;
  ASSERT_EQ(end.resultState, HUD_EndScreen::ShowResultState::Done);
  // The panel's title, and the star row 160 units under the panel's top (the panel is
  // 700 high, centred): two golden stars and a grey one.
  EXPECT_EQ(endView->title->text, "Level complete!");
  EXPECT_GT(TextPixels(done, {100, 770}, {440, 830}), 30);
  EXPECT_TRUE(Golden(canvas.At(done, {150, 670})));
  EXPECT_TRUE(Golden(canvas.At(done, {270, 670})));
  EXPECT_FALSE(Golden(canvas.At(done, {390, 670})));
  // The score lines with the end screen's figures, and the rank under them.
  EXPECT_EQ(endView->scoreValues[3]->text, end.TotalScore);
  EXPECT_EQ(endView->scoreNames[1]->text, "Tree <size=-10>(8/10 HP)</size>");
  EXPECT_GT(TextPixels(done, {300, 440}, {500, 590}), 20) << "score figures missing";
  EXPECT_EQ(endView->rank->text, RankLetters(end.rankIdx));
  EXPECT_TRUE(endView->rankGroup->activeSelf());
  // The rewards button at the panel's foot.
  EXPECT_TRUE(Green(canvas.At(done, {270, 170})));
  EXPECT_FALSE(Green(canvas.At(stars, {270, 170}))) << "the button before the steps are done";
  Tap(EndButton("end.continue"));
  Frames(1);
  auto rewards = canvas.Draw("EndRewardsEmpty");
  EXPECT_FALSE(endView->resultPanel->activeSelf());
  EXPECT_TRUE(endView->rewardPanel->activeSelf());
  // Nothing to pay: the title and the three ways on.
  EXPECT_EQ(endView->earnedTitle->text, "Level complete!");
  EXPECT_TRUE(Green(canvas.At(rewards, {270, 310})));  // next level
  Tap(EndButton("reward.menu"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"LoadMainMenu"});
}

TEST_F(HUDScreensRender, LossWithEnergyShowsTheMenuAndThePricedRetry) {
  pd->GetData().SetMenuVisible(MenuVisibilityType::Energy, true);
  pd->GetData().Energy.Energy = 30;
  Play(false);
  Seconds(8);
  auto lost = canvas.Draw("EndLoss");
  EXPECT_EQ(endView->title->text, "The trunk has fallen");
  EXPECT_FALSE(Golden(canvas.At(lost, {150, 670})));
  EXPECT_FALSE(endView->rankGroup->activeSelf());
  EXPECT_TRUE(endView->energyBar->gameObject().activeInHierarchy());
  EXPECT_EQ(endView->energyBar->text, "<sprite=4> 30");
  auto* retry = endView->Find("end.retry");
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->label->text, "Retry 4<sprite=4>");
  // Menu at the left of the foot, the retry in green at the right.
  EXPECT_TRUE(Green(canvas.At(lost, {380, 170})));
  EXPECT_TRUE(EndButton("end.menu")->activeInHierarchy());
  Tap(EndButton("end.retry"));
  EXPECT_EQ(host.sceneRequests, std::vector<std::string>{"RestartLevel"});
  EXPECT_FLOAT_EQ(pd->GetData().Energy.Energy, 26);
}

TEST_F(HUDScreensRender, RewardPaneOffersTheVideoAndDrawsItWhilePlaying) {
  ads.Options().videoSeconds = 5;
  level.adManager.StartSDK(false, "");
  Play(true, 2, 10);
  Seconds(8);
  Tap(EndButton("end.continue"));
  Frames(1);
  auto offer = canvas.Draw("EndRewardOffer");
  EXPECT_EQ(endView->gold->text, "14<sprite=2>");
  EXPECT_TRUE(endView->multiplier->gameObject().activeInHierarchy());
  EXPECT_EQ(endView->multiplier->text, "x2.5");
  EXPECT_GT(TextPixels(offer, {150, 650}, {400, 730}), 20) << "gold figure missing";
  // The video button, orange, above the ways on.
  const Color ad = canvas.At(offer, {110, 420});
  EXPECT_GT(ad.r, 0.8f);
  EXPECT_LT(ad.b, 0.3f);
  Tap(EndButton("reward.ad"));
  Seconds(1.5f);
  auto playing = canvas.Draw("EndRewardVideo");
  EXPECT_TRUE(endView->videoOverlay->activeSelf());
  EXPECT_EQ(endView->videoText->text, "Video playing… 4 s");
  EXPECT_LT(canvas.At(playing, {270, 700}).r, 0.1f);
  EXPECT_FALSE(EndButton("reward.menu")->activeInHierarchy());
  // Closing it early pays nothing and gives the screen back.
  Tap(EndButton("ad.close"));
  Seconds(1.2f);
  canvas.Draw("EndRewardAfterVideo");
  EXPECT_FALSE(endView->videoOverlay->activeSelf());
  EXPECT_EQ(endView->gold->text, "14<sprite=2>");
  EXPECT_TRUE(EndButton("reward.menu")->activeInHierarchy());
}

TEST_F(HUDScreensRender, PauseButtonOpensTheMenuWhoseRestartPaneShowsThePriceAndTheTopUp) {
  pd->GetData().SetMenuVisible(MenuVisibilityType::Energy, true);
  pd->GetData().Energy.Energy = 2;
  pd->GetData().Gold.ResetValueTo(5);
  // A level that never ends, paused well after its free restart.
  Build({Start(2), Step(2, 0, -1)});
  gameView = HUD_GameView::Build(runner->gameObject(), game, runner);
  menuView = HUD_MenuView::Build(runner->gameObject(), hud);
  endView = HUD_EndScreenView::Build(runner->gameObject(), hud);
  Frames(2);
  hud->SetFade(0);
  runner->LevelStatus()->firstGameTime -= 100;
  Seconds(0.5f);
  auto playing = canvas.Draw("PauseButton");
  ASSERT_TRUE(gameView->pauseButton->activeInHierarchy());
  EXPECT_GT(TextPixels(playing, {470, 900}, {530, 950}), 4) << "pause sign missing";
  Tap(gameView->pauseButton);
  EXPECT_TRUE(runner->IsPaused());
  Seconds(0.3f);
  auto menu = canvas.Draw("PauseMain");
  EXPECT_TRUE(menuView->mainPane->activeSelf());
  // Resume in green on top of restart and quit; the dimmed level around the pane.
  EXPECT_TRUE(Green(canvas.At(menu, {270, 458})));
  EXPECT_TRUE(MenuButton("menu.restart")->activeInHierarchy());
  Tap(MenuButton("menu.restart"));
  Seconds(0.3f);
  auto restart = canvas.Draw("PauseRestart");
  EXPECT_TRUE(menuView->restartPane->activeSelf());
  EXPECT_TRUE(menuView->energyGroup->activeSelf());
  EXPECT_EQ(menuView->energyAvail->text, "You have 2<sprite=4>");
  EXPECT_GT(TextPixels(restart, {60, 560}, {480, 640}), 20);
  // Too little energy: the top-up opens over the menu, and too little gold shakes.
  Tap(MenuButton("menu.restart.ok"));
  Seconds(0.3f);
  auto topup = canvas.Draw("PauseTopup");
  ASSERT_TRUE(endView->topupPanel->activeSelf());
  EXPECT_EQ(endView->topupText->text, "Refill to full now for 49<sprite=2>");
  EXPECT_FALSE(menuView->Find("menu.restart.ok")->object->activeInHierarchy());
  EXPECT_TRUE(Green(canvas.At(topup, {170, 320})));
  Tap(EndButton("topup.ok"));
  EXPECT_TRUE(hud->hudEnergyTopup->goldShaking);
  EXPECT_EQ(pd->GetData().Gold.Value(), 5);
  Tap(EndButton("topup.cancel"));
  Seconds(0.3f);
  canvas.Draw("PauseAfterTopup");
  EXPECT_FALSE(endView->topupPanel->activeSelf());
  Tap(MenuButton("menu.restart.cancel"));
  Seconds(0.3f);
  Tap(MenuButton("menu.resume"));
  Seconds(0.3f);
  EXPECT_FALSE(runner->IsPaused());
  EXPECT_FALSE(menuView->menuCanvas->activeSelf());
}

TEST_F(HUDScreensRender, FaderCoversTheScreenAndTheTamperMarkerSitsInTheCorner) {
  Build({Start(2), Step(2, 0, -1)});
  menuView = HUD_MenuView::Build(runner->gameObject(), hud);
  gameView = HUD_GameView::Build(runner->gameObject(), game, runner);
  Frames(2);  // the level's set-up leaves the fader opaque
  hud->tamperMarkerShown = true;
  Frames(1);
  auto black = canvas.Draw("FaderOpaque");
  EXPECT_LT(canvas.At(black, {270, 480}).r + canvas.At(black, {270, 480}).g, 0.05f);
  const Color marker = canvas.At(black, {10, 950});
  EXPECT_GT(marker.r, 0.8f);
  EXPECT_LT(marker.g, 0.2f);
  hud->SetFade(0.5f);
  Frames(1);
  auto half = canvas.Draw("FaderHalf");
  // The pause button shows through at half.
  EXPECT_GT(canvas.At(half, {494, 921}).g, canvas.At(black, {494, 921}).g + 0.05f);
  hud->SetFade(0);
  Frames(1);
  canvas.Draw("FaderGone");
  EXPECT_FALSE(menuView->faderCanvas->activeSelf());
}

}  // namespace
