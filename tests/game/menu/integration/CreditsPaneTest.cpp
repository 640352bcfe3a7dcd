// The credits pane over a booted game: reached from the settings, it lists the package's
// credits in the player's language, waits, scrolls by itself, pauses while the player
// drags it and starts from the top again after its end.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/input/Input.h"
#include "engine/platform/AppVersion.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "game/menu/MMCreditsPane.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMSettingPane.h"
#include "tests/game/menu/MenuBoot.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

class CreditsPane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ugtest::MenuBoot::PackageBuilt()) GTEST_SKIP() << "package not built";
    g = std::make_unique<ugtest::MenuBoot>(data.Path());
    ASSERT_TRUE(g->ToMenu());
    // Pointer input through the UI, which also lays the lists out each frame.
    engine::UISystem::SetScreenSize(540, 960);
    g->loop.AddInputHook([this] {
      input.BeginFrame();
      if (!feed.empty()) {
        feed.front()(input);
        feed.pop_front();
      }
      engine::UISystem::ProcessInput(input);
    });
    MainMenu2* m = g->Menu();
    m->Goto(MenuPane::SettingPane);
    ASSERT_TRUE(g->Until([&] { return m->SettingPane->IsShown() && !m->IsUIBlocked(); }));
    m->SettingPane->CreditsButton->Press();
    pane = m->CreditPane;
    ASSERT_TRUE(g->Until([&] { return pane->IsShown() && !m->IsUIBlocked(); }));
  }
  float Position() const { return pane->scroll->verticalNormalizedPosition(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (engine::Transform* t : pane->ContentTransform->transform().children())
      if (auto* l = t->gameObject().GetComponent<engine::Label>()) out.push_back(l->text);
    return out;
  }

  ugtest::TempDir data;
  std::unique_ptr<ugtest::MenuBoot> g;
  engine::Input input;
  std::deque<std::function<void(engine::Input&)>> feed;
  MMCreditsPane* pane = nullptr;
};

}  // namespace

TEST_F(CreditsPane, ListsTheCreditsAndTheBuild) {
  EXPECT_EQ(g->Menu()->CurrentPane(), MenuPane::CreditPane);
  EXPECT_FALSE(g->Menu()->BottomPane->gameObject().activeSelf());
  const auto texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Made by");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ula"), texts.end()) << "the cast by their names in the game";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "SDL2"), texts.end()) << "a name as written";
  EXPECT_EQ(texts.back(), engine::AppBuildVersion());
  // Back leads to the settings it came from.
  g->Menu()->Back();
  EXPECT_EQ(g->Menu()->CurrentPane(), MenuPane::SettingPane);
}

TEST_F(CreditsPane, WaitsScrollsPausesWhenHeldAndStartsAgainAtTheEnd) {
  ASSERT_EQ(Position(), 1.0f) << "at the top";
  // Half a pause from the start of the fade-in, which has taken part of it.
  const float waitLeft = pane->timerToScroll;
  EXPECT_GT(waitLeft, 1.5f);
  EXPECT_LE(waitLeft, pane->PauseDuration * 0.5f);
  g->Frames(static_cast<int>(waitLeft * 60) - 5);
  EXPECT_EQ(Position(), 1.0f) << "still waiting";
  g->Frames(15);
  EXPECT_LT(Position(), 1.0f) << "rolls once left alone long enough";

  // The player holds the list: it waits the whole pause after letting go.
  const engine::Vector2 at = pane->scroll->GetComponent<engine::RectTransform>()->ScreenRect().center();
  feed.push_back([at](engine::Input& in) { in.PointerDown(1, at); });
  for (int i = 1; i <= 4; ++i) feed.push_back([at, i](engine::Input& in) { in.PointerMove(1, at + engine::Vector2(0, 6.0f * i)); });
  for (int i = 0; i < 10; ++i) feed.push_back([at](engine::Input& in) { in.PointerMove(1, at + engine::Vector2(0, 24)); });
  feed.push_back([at](engine::Input& in) { in.PointerUp(1, at + engine::Vector2(0, 24)); });
  g->Frames(static_cast<int>(feed.size()));
  ASSERT_TRUE(g->Until([&] { return pane->scroll->velocity == engine::Vector2(0.0f); }, 120));
  const float held = Position();
  g->Frames(280);  // 4.7 s
  EXPECT_EQ(Position(), held);
  g->Frames(30);
  EXPECT_LT(Position(), held);

  // Past the end it starts again from the top, after half a pause.
  pane->scroll->SetVerticalNormalizedPosition(0.0001f);
  g->Frames(2);
  EXPECT_EQ(Position(), 1.0f);
  EXPECT_NEAR(pane->timerToScroll, pane->PauseDuration * 0.5f, 0.05f);
}
