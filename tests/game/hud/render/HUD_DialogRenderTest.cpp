// Offscreen frames of the dialogue over a level (only the HUD's canvases are drawn): a
// talking head's bar with its text, the speaker's name on its tab and the speaker's
// painted face; a voice-over's bar with its own name tab; the info popup's painted
// picture. Faces and pictures must be portraits, not flat squares.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/fx/PortraitArt.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/hud/HUD_DialogView.h"
#include "tests/game/level/LEStoryFixture.h"
#include "tests/support/game/UICanvas.h"

using namespace engine;
using namespace ug;
using namespace ugtest;

namespace {

constexpr int W = 270, H = 480;  // half of the 540 x 960 canvas

GDLEItem Talk(int32_t id, int32_t next, bool talkingHead, int face) {
  GDLEItem r = Record(id, next, GDLEType::DIALOG_TalkingHead);
  r.SetI(DIALOG_TalkingHead::I_Type, talkingHead ? 1 : 0);
  r.SetI(DIALOG_TalkingHead::I_Count, 1);
  r.SetS(DIALOG_TalkingHead::S_TextKey1, "Hello");
  r.SetI(DIALOG_TalkingHead::I_THIdx1, face);
  return r;
}

class DialogRender : public StoryTest {
 protected:
  void SetUp() override {
    if (!canvas.Ready()) GTEST_SKIP() << canvas.Missing();
    auto loaded = PortraitArt::Load(std::filesystem::path(UG_SOURCE_DIR) / "content/art/portraits.json");
    ASSERT_TRUE(loaded);
    portraits = std::make_unique<PortraitArt>(std::move(*loaded));
    PortraitArt::Use(portraits.get());
    StoryTest::SetUp();
  }
  void TearDown() override {
    StoryTest::TearDown();
    PortraitArt::Use(nullptr);
  }
  // Distinct colours (in steps of 1/16) in a canvas rectangle.
  int Colours(const std::vector<uint8_t>& rgba, Vector2 from, Vector2 to) const {
    std::set<int> seen;
    for (float y = from.y; y < to.y; y += 2)
      for (float x = from.x; x < to.x; x += 2) {
        const Color c = canvas.At(rgba, {x, y});
        seen.insert(int(c.r * 15.9f) * 256 + int(c.g * 15.9f) * 16 + int(c.b * 15.9f));
      }
    return static_cast<int>(seen.size());
  }
  static bool Golden(Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.55f; }
  static bool Light(Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.7f; }
  // Frames until the box has slid in and typed its line.
  void UntilShown() {
    Frames(1);
    HUD_Dialog& box = *HUD_Dialog::Of(*runner);
    for (int i = 0; i < 600 && box.dialogState != HUD_Dialog::DialogState::SentenceRevealedPause; ++i) Frames(1);
    ASSERT_EQ(box.dialogState, HUD_Dialog::DialogState::SentenceRevealedPause);
  }

  UICanvas canvas{W, H};
  std::unique_ptr<PortraitArt> portraits;
};

// Canvas rectangles of the 500 x 150 bar resting 24 above the bottom, the 150 face on it
// at the left, the name tabs on its top edge (right of the face; at the bar's left).
const Vector2 BarFrom{20, 24}, BarTo{520, 174};
const Vector2 FaceFrom{24, 178}, FaceTo{166, 320};
const Vector2 THNameFrom{180, 176}, THNameTo{410, 220};
const Vector2 VONameFrom{20, 176}, VONameTo{250, 220};

TEST_F(DialogRender, TalkingHeadShowsBarTextNameAndPaintedFace) {
  Build({Start(2), Talk(2, 0, true, 0)});
  UntilShown();
  HUD_DialogView* view = HUD_DialogView::Ensure(*runner);
  auto rgba = canvas.Draw("dialog_talking_head");
  const Color bar = canvas.At(rgba, {500, 60});
  EXPECT_LT(bar.r + bar.g + bar.b, 0.8f) << "the dark bar";
  EXPECT_GT(canvas.Count(rgba, {40, 60}, {400, 160}, Light), 15) << "the line's text on the bar";
  EXPECT_GT(canvas.Count(rgba, THNameFrom, THNameTo, Golden), 10) << "the speaker's name on its tab";
  EXPECT_EQ(view->thName->plainText(), "nil-~SpeakerUla");
  // A portrait, not a flat square: many colours, and Ula's skin in the middle.
  EXPECT_GT(Colours(rgba, FaceFrom, FaceTo), 25);
  const Color face = canvas.At(rgba, {95, 232});
  EXPECT_GT(face.r, 0.85f);
  EXPECT_GT(face.g, 0.7f);
  EXPECT_LT(face.b, 0.8f);
  EXPECT_FALSE(view->voNameTab->activeInHierarchy()) << "no voice-over tab under the face";
}

TEST_F(DialogRender, VoiceOverNamesItsSpeakerWithoutAFace) {
  Build({Start(2), Talk(2, 0, false, 1)});
  UntilShown();
  auto rgba = canvas.Draw("dialog_voice_over");
  EXPECT_GT(canvas.Count(rgba, VONameFrom, VONameTo, Golden), 10) << "the speaker's name on the voice-over bar";
  EXPECT_EQ(HUD_DialogView::Ensure(*runner)->voName->plainText(), "nil-~SpeakerOldTree");
  EXPECT_LT(Colours(rgba, {24, 226}, FaceTo), 4) << "a voice-over shows no face";
}

TEST_F(DialogRender, InfoPopupShowsAPaintedPicture) {
  GDLEItem info = Record(2, 0, GDLEType::DIALOG_Info);
  info.SetS(DIALOG_Info::S_TextKey1, "Title");
  Build({Start(2), info});
  Frames(30);
  HUD_DialogView* view = HUD_DialogView::Ensure(*runner);
  ASSERT_TRUE(view->popupCanvas->activeSelf());
  // No picture key: the popup shows the default leaf, painted.
  ASSERT_NE(view->popupPicture->sprite, nullptr);
  EXPECT_EQ(view->popupPicture->sprite->name, "default");
  auto rgba = canvas.Draw("dialog_info_picture");
  // The picture area: 240 x 180 under the title, in the 460 x 560 panel in the middle.
  EXPECT_GT(Colours(rgba, {160, 560}, {380, 690}), 12);
}

}  // namespace
