// The drawn dialogue bar and popup follow the box and the popup, and their buttons
// act as the player's taps.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/hud/HUD_DialogView.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Runs one level with a voice-over line followed by an info popup and checks that the drawn view
// keeps up with both. The view only mirrors state, so every action goes through a button's Press
// and its result is read from the labels and canvases after some frames.
class DialogViewTest : public StoryTest {};

TEST_F(DialogViewTest, BarShowsTheRevealedTextAndATapOnItSkips) {
  GDLEItem talk = Record(2, 3, GDLEType::DIALOG_TalkingHead);
  talk.SetI(DIALOG_TalkingHead::I_Type, 0);
  talk.SetI(DIALOG_TalkingHead::I_Count, 1);
  talk.SetS(DIALOG_TalkingHead::S_TextKey1, "Hello");
  GDLEItem info = Record(3, 0, GDLEType::DIALOG_Info);
  info.SetS(DIALOG_Info::S_TextKey1, "Title");
  Build({Start(2), talk, info});
  Frames(1);
  HUD_DialogView* view = HUD_DialogView::Ensure(*runner);
  ASSERT_NE(view->dialogCanvas, nullptr);
  EXPECT_TRUE(view->dialogCanvas->activeSelf());
  EXPECT_FALSE(view->popupCanvas->activeSelf());
  EXPECT_FALSE(view->thBar->gameObject().activeSelf());
  HUD_Dialog& box = *HUD_Dialog::Of(*runner);
  while (box.dialogState != HUD_Dialog::DialogState::SentenceRevealing) Frames(1);
  // Four frames at 30 characters a second give two visible characters.
  Frames(4);
  EXPECT_EQ(view->voLabel->text, "nil-Hello");
  EXPECT_EQ(view->voLabel->maxVisibleCharacters, 2);
  view->voBar->gameObject().GetComponent<engine::Button>()->Press();
  Frames(1);
  // All of "nil-Hello": 4 + 5 = 9 characters.
  EXPECT_EQ(view->voLabel->maxVisibleCharacters, 9);
  // Longer than the 90-frame pause, so without the tap's hold the line would be gone by now.
  Frames(150);
  ASSERT_TRUE(view->dialogCanvas->activeSelf()) << "the line the tap finished waits for another tap";
  view->voBar->gameObject().GetComponent<engine::Button>()->Press();
  // Covers the bar leaving and the popup event starting after it.
  Frames(60);
  EXPECT_FALSE(view->dialogCanvas->activeSelf());
  ASSERT_TRUE(view->popupCanvas->activeSelf());
  EXPECT_EQ(view->popupText1->text, "nil-Title");
  // The close button is looked for only once the panel has had time to come in, since the popup
  // takes no tap before that.
  Frames(20);
  ASSERT_TRUE(view->popupClose->activeSelf());
  view->popupClose->GetComponent<engine::Button>()->Press();
  Frames(20);
  EXPECT_FALSE(view->popupCanvas->activeSelf());
  // The info record has no next event, so closing the popup ends the level.
  EXPECT_TRUE(runner->IsLevelCompleted());
}

}  // namespace
