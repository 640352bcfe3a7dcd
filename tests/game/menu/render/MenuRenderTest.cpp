// The menu's panes drawn offscreen on a booted game (the 3D background is left out: only
// the canvases are drawn): the first-start language pane in five scripts, the main pane,
// the story list with stars, the level info with its results and the refusal, the
// challenge list with a closed pack, a reward and a confirmation box. Every label named
// is checked for ink of its own colour inside its rectangle; pictures go to shots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/GlesRenderDevice.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/data/GDManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMLevelPackPane.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/menu/MMPReward.h"
#include "game/menu/MMQuestListPane.h"
#include "game/menu/MenuUI.h"
#include "tests/game/menu/MenuBootFixture.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

// One pixel stands for one canvas unit here, since the canvas is itself 540 x 960.
constexpr int W = 540, H = 960;

// Each test boots its own game inside the test body, so the game is destroyed while the render
// device is still current; TearDown clears the device only after that. The game saves under
// `data`, a fresh directory for each test.
class MenuRender : public ::testing::Test {
 protected:
  // The surface comes first because the device needs a live GL context. A skip here also skips the
  // test body, but gtest still runs TearDown, which therefore touches nothing that may not have
  // been created.
  void SetUp() override {
    if (!ugtest::Booted::PackageBuilt()) GTEST_SKIP() << "package not built";
    surface = engine::OffscreenSurface::Create(W, H);
    if (!surface) GTEST_SKIP() << "no GL ES context";
    if (!engine::FontLibrary::Current().Primary()) GTEST_SKIP() << "no fonts";
    device = std::make_unique<engine::GlesRenderDevice>();
    ASSERT_TRUE(device->ok());
    engine::RenderDevice::SetCurrent(device.get());
    engine::UISystem::SetScreenSize(W, H);
  }
  void TearDown() override { engine::RenderDevice::SetCurrent(nullptr); }

  // Draws the canvases and keeps the pixels; saves them as shots/menu_<name>.png.
  void Draw(const std::string& name) {
    // The pass contains just the canvases over opaque black, so no scene colour can be mistaken
    // for a label's ink.
    device->BeginPass(W, H, nullptr);
    device->Clear(true, true, {0, 0, 0, 1});
    engine::UISystem::Draw(*device);
    device->EndPass();
    // ASSERT needs a function returning void, so the pixels go into the member `rgba`, where Ink
    // reads them. The ink checks therefore see the latest Draw, and a pane must be drawn before
    // its labels are checked.
    ASSERT_TRUE(device->ReadPixels(W, H, rgba));
    engine::ScreenCapture::WritePng(std::filesystem::path(UG_BINARY_DIR) / "shots" / ("menu_" + name + ".png"), W, H,
                                    rgba);
  }
  // Pixels near the label's own colour inside its rectangle.
  int Ink(const engine::Label* label) const {
    // A missing or inactive label counts as no ink, so a hidden label fails ExpectDrawn even if
    // something else of its colour lies there.
    if (!label || !label->gameObject().activeInHierarchy()) return 0;
    const engine::Rect r = label->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Color c = label->color;
    int n = 0;
    // Cutting the rectangle to the screen keeps the index inside the buffer when a label hangs
    // over an edge.
    for (int y = std::max(0, int(r.y)); y < std::min(H, int(r.y + r.height)); ++y) {
      for (int x = std::max(0, int(r.x)); x < std::min(W, int(r.x + r.width)); ++x) {
        const size_t i = (size_t(y) * W + size_t(x)) * 4;
        const float dr = rgba[i] / 255.0f - c.r, dg = rgba[i + 1] / 255.0f - c.g, db = rgba[i + 2] / 255.0f - c.b;
        // The squared distance allows for blended glyph edges. With the other two channels exact,
        // one channel may be off by 44 of 255 (0.1725 squared is 0.0298) but not by 45.
        n += dr * dr + dg * dg + db * db < 0.03f;
      }
    }
    return n;
  }
  // The null check is fatal because the failure message below reads label->text. More than 40
  // matching pixels are asked for, so a few stray ones do not pass.
  void ExpectDrawn(const engine::Label* label, const char* what) {
    ASSERT_NE(label, nullptr) << what;
    EXPECT_GT(Ink(label), 40) << what << " (\"" << label->text << "\") is not drawn";
  }

  // Members are destroyed in reverse order: the device goes before the surface that holds its GL
  // context.
  std::unique_ptr<engine::OffscreenSurface> surface;
  std::unique_ptr<engine::GlesRenderDevice> device;
  std::vector<uint8_t> rgba;
  ugtest::QuickMenu quick;
  ugtest::TempDir data;
};

}  // namespace

TEST_F(MenuRender, LanguagePaneNamesEveryLanguageInItsOwnScript) {
  ugtest::Booted g(data.Path());
  ASSERT_TRUE(g.ok);
  auto* splash = g.world.FindObjectOfType<GameSplashScreenController>();
  // The panel belongs to the splash screen, so this test waits on that instead of going on to the
  // menu.
  ASSERT_TRUE(g.Until([&] { return splash->LanguagePanel->IsOpen(); }));
  g.Frames(20);  // the zoom in
  Draw("language");
  for (engine::Button* b : splash->LanguagePanel->TextButton) ExpectDrawn(MenuUI::LabelOf(b), "text language");
  for (engine::Button* b : splash->LanguagePanel->VoiceButton) ExpectDrawn(MenuUI::LabelOf(b), "voice language");
}

TEST_F(MenuRender, MainStoryAndLevelInfoPanes) {
  ugtest::Booted g(data.Path());
  ugtest::ToMenu(g);
  MainMenu2* m = g.Menu();
  PDPack& pd = g.Player();
  // A player two levels in: the first won with two stars, energy and currencies shown.
  const GDLevelPack& story = GameEngine::Instance()->Data()->GetStoryLevelPack();
  // With the second level unlocked the story list holds two entries, which the size check below
  // relies on. The player's data is filled in before the pane opens.
  pd.UnlockLevelItem(story.levelList[1]);
  PDLevelItem* first = pd.GetLevelItem(1000, 1);
  first->IsNew = false;
  first->HasCompleted = true;
  first->StarsAchieved = 2;
  first->HiScore = 1917;
  first->Rank = 3;
  first->TrunkHPLeft = 9;
  first->LevelPlaytime = 64.6f;
  first->GameWon = 1;
  pd.SetMenuVisible(MenuVisibilityType::Energy, true);
  pd.SetMenuVisible(MenuVisibilityType::PaperAndGold, true);
  pd.Paper.ResetValueTo(1250);
  pd.Gold.ResetValueTo(40);
  // Three energy is less than the five a start costs; the refusal further down depends on it.
  pd.Energy.Energy = 3;

  Draw("main");
  ExpectDrawn(MenuUI::LabelOf(m->MainMenuPane->StoryButton->gameObject().GetComponent<engine::Button>()), "story");

  m->GotoStoryPane();
  ASSERT_TRUE(g.Until([&] { return m->StoryLevelPane->IsShown() && m->TopResourcePane->IsShown(); }));
  g.Frames(70);  // the counters roll up
  Draw("story");
  auto listed = m->StoryLevelPane->ListedButtons();
  ASSERT_EQ(listed.size(), 2u);
  ExpectDrawn(listed[0]->LevelTitle, "level 1 title");
  ExpectDrawn(listed[0]->LevelDesc, "level 1 name");
  ExpectDrawn(listed[1]->Energy, "level 2 energy price");
  EXPECT_EQ(listed[0]->StarsShown(), 2);
  ExpectDrawn(static_cast<engine::Label*>(listed[0]->StarImg[0]), "a lit star");
  ExpectDrawn(m->StoryLevelPane->Header, "pack title");
  // A missing back button is passed on as a null label, so it is reported as a failed check and
  // not dereferenced.
  ExpectDrawn(m->TopPane->ButtonBack ? MenuUI::LabelOf(m->TopPane->ButtonBack) : nullptr, "back");
  ExpectDrawn(m->TopResourcePane->TextPaper, "paper");
  // The exact text shows that the counter has reached its final value, with the thousands
  // separated.
  EXPECT_EQ(m->TopResourcePane->TextPaper->text, "1,250");
  ExpectDrawn(m->TopResourcePane->TextEnergy, "energy");
  ExpectDrawn(m->TopResourcePane->TextEnergyTimer, "energy countdown");

  listed[0]->OnClick();
  g.Frames(20);
  // The refused start has to come before Draw, since it is what brings up the refusal text and the
  // refill button checked below.
  EXPECT_FALSE(m->LevelInfoPopUp->OnOk()) << "3 energy does not pay for 5";
  g.Frames(5);
  Draw("levelinfo");
  MMPLevelInfo* li = m->LevelInfoPopUp;
  ExpectDrawn(li->title, "level name");
  ExpectDrawn(li->StatsHeading, "result headings");
  ExpectDrawn(li->StatsData, "results");
  ExpectDrawn(li->ButtonOkEnergyReq, "start price");
  ExpectDrawn(li->RefusalText, "refusal");
  ExpectDrawn(MenuUI::LabelOf(li->ButtonTopUp), "refill");
}

TEST_F(MenuRender, ChallengeListRewardAndConfirmation) {
  ugtest::Booted g(data.Path());
  ugtest::ToMenu(g);
  MainMenu2* m = g.Menu();
  PDPack& pd = g.Player();
  const GDManager& gd = *GameEngine::Instance()->Data();
  // Every story level is completed and every challenge pack unlocked, so what still closes a pack
  // below is the clock.
  for (const GDLevelItem& li : gd.GetStoryLevelPack().levelList) {
    pd.UnlockLevelItem(li);
    pd.GetLevelItem(li.ParentId, li.Id)->HasCompleted = true;
  }
  for (const GDLevelPack& p : gd.GetChallengeList()) pd.UnlockLevelPack(p.Id);
  engine::WallClock::SetFakeUtcOffset(0);
  // Days become seconds, 19 hours are added, and the factor of a million turns the sum into
  // microseconds. With the offset at zero, local time is 19:00 too. The clock is set before the
  // pane opens, so the first pack is open and the second closed on every run.
  engine::WallClock::SetFakeNow((engine::WallClock::DaysFromCivil(2026, 12, 23) * 86400 + 19 * 3600) * 1000000LL);
  m->GotoChallengeLevelPane();
  ASSERT_TRUE(g.Until([&] { return m->ChallengeListPane->IsShown(); }));
  Draw("challenges");
  auto listed = m->ChallengeListPane->ListedButtons();
  ASSERT_EQ(listed.size(), 3u);
  for (MMQuestListButton* b : listed) {
    ExpectDrawn(b->LevelTitle, "pack title");
    ExpectDrawn(b->NonAvailDesc, "when it opens");
  }
  EXPECT_TRUE(listed[0]->theButton->interactable);
  EXPECT_FALSE(listed[1]->theButton->interactable);
  // The overrides are global, so the real clock is put back once the date-dependent checks are
  // done.
  engine::WallClock::ResetOverrides();

  m->Popup_Reward(1, 1500, 30, 2, 0, false, true, {}, 3000);
  g.Frames(20);
  Draw("reward");
  ExpectDrawn(m->RewardPopUp->pgDescPaperGold, "paper and gold");
  ExpectDrawn(MenuUI::LabelOf(m->RewardPopUp->ButtonClaim), "claim");
  // The reward box is closed and given time to leave, so it does not cover the next one.
  m->RewardPopUp->Hide();
  g.Frames(20);

  m->Popup_EnergyTopup();
  g.Frames(20);
  Draw("confirm");
  // The top-up request may answer with either box; the text is taken from whichever is open.
  ExpectDrawn(m->OkPopUp->IsOpen() ? m->OkPopUp->Info1 : m->ConfirmPopUp->Info1, "refill limits");
}
