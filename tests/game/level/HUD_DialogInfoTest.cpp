// The info popup: texts and picture from the event, the explainer video held still
// until the panel is up, game time held only while a video is up, closing it.
#include <gtest/gtest.h>

#include "engine/time/FrameClock.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/level/LE_Dialog_Info.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Drives the info popup through small story levels: one info event after Start, then a step whose
// PreRun entry shows that the story moved on. The fixture fills a sprite and a video catalogue
// before a level is built, so the event can turn its key into a path. Each test steps frames, at
// 60 to the second, and reads the popup's state on the way in, while it waits, and after Dismiss.
GDLEItem Info(int32_t id, int32_t next, LE_Dialog_Info::InfoType type, const std::string& text1,
              const std::string& text2, const std::string& sprite) {
  GDLEItem r = Record(id, next, GDLEType::DIALOG_Info);
  r.SetI(DIALOG_Info::I_Type, static_cast<int>(type));
  r.SetS(DIALOG_Info::S_TextKey1, text1);
  r.SetS(DIALOG_Info::S_TextKey2, text2);
  r.SetS(DIALOG_Info::S_SpriteKey, sprite);
  return r;
}

class DialogInfoTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    AssetData_Sprite s;
    s.key = "IconSlow1";
    s.value = "Sprites/IconSlow1.png";
    sprites.AssetList.push_back(s);
    sprites.UpdateInternalData();
    AssetData_Video v;
    v.key = "VideoBoost";
    v.value = "Video/Boost.webm";
    videos.AssetList.push_back(v);
    videos.UpdateInternalData();
    // The host gets the addresses of the fixture's own members, so both catalogues must stay in
    // place while the level runs.
    host.sprites = &sprites;
    host.videos = &videos;
  }
  HUD_DialogInfo& Popup() { return *HUD_DialogInfo::Of(*runner); }

  GDAssetSprite sprites;
  GDAssetVideo videos;
};

TEST_F(DialogInfoTest, PictureAndTextsShowAndTheGameGoesOnUntilThePlayerClosesIt) {
  Build({Start(2), Info(2, 3, LE_Dialog_Info::InfoType::Tower, "Info_Slow_T", "", "IconSlow1"),
         Step(3, 0, -1)});
  Frames(1);
  HUD_DialogInfo& p = Popup();
  ASSERT_TRUE(p.IsVisible());
  EXPECT_EQ(p.GUIText1.text, "nil-Info_Slow_T");
  EXPECT_FALSE(p.GUIText2.active);  // no key, no text
  ASSERT_NE(p.shownSprite, nullptr);
  EXPECT_EQ(*p.shownSprite, "Sprites/IconSlow1.png");
  EXPECT_FALSE(p.GUIVideoImageActive);
  EXPECT_FALSE(p.Dismiss());  // the panel is still coming in
  // A third of a second is enough for the panel to arrive; from then on a tap is accepted.
  Frames(20);
  EXPECT_TRUE(p.IsWaitingForDismiss());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(600);  // it waits for the player
  EXPECT_EQ(Event<LE_Dialog_Info>(2).GetStatus(), LEStatus::Running);
  EXPECT_TRUE(p.Dismiss());
  EXPECT_FALSE(p.IsWaitingForDismiss());
  // Dismiss only starts the closing: the panel needs these frames to leave, and the next event is
  // checked after that.
  Frames(20);
  EXPECT_FALSE(p.IsVisible());
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

TEST_F(DialogInfoTest, ExplainerVideoStaysAlmostStillUntilThePanelIsUpAndHoldsTheGameOnlyWhileUp) {
  Build({Start(2),
         Info(2, 3, LE_Dialog_Info::InfoType::VideoExplainer, "Info_Boost_T", "Info_Boost_D", "VideoBoost"),
         Step(3, 0, -1)});
  Frames(1);
  HUD_DialogInfo& p = Popup();
  ASSERT_NE(p.videoClip, nullptr);
  EXPECT_EQ(*p.videoClip, "Video/Boost.webm");
  EXPECT_FLOAT_EQ(p.videoPlaybackSpeed, HUD_DialogInfo::VideoStillSpeed);
  EXPECT_FALSE(p.GUIImageActive);
  Frames(10);  // still coming in: almost still, and the game goes on
  // Eleven frames have passed, about 0.18 s. At normal speed the video would be far beyond 0.01 s
  // by now.
  EXPECT_LT(p.videoTime, 0.01f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // With 21 frames gone the panel is up: the video gets its normal speed and game time stops.
  Frames(10);
  EXPECT_FLOAT_EQ(p.videoPlaybackSpeed, 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(p.Dismiss());
  Frames(20);
  EXPECT_FALSE(p.videoPlaying);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

TEST_F(DialogInfoTest, KeysMissingFromTheCataloguesLeaveThePictureEmpty) {
  // The record names a sprite key that neither catalogue holds. Both lookups must answer with an
  // empty optional, while the texts still come through.
  Build({Start(2), Info(2, 0, LE_Dialog_Info::InfoType::None, "T", "D", "NoSuchSprite")});
  Frames(1);
  const auto& e = Event<LE_Dialog_Info>(2);
  EXPECT_FALSE(e.GetSprite().has_value());
  EXPECT_FALSE(e.GetVideoClip().has_value());
  EXPECT_EQ(*e.GetText2(), "nil-D");
}

}  // namespace
