// The runner and the story events reach the HUD only through its hooks: a runner with
// a recording stand-in for the HUD plays a level without any of the HUD's screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LE_Dialog_TalkingHead.h"
#include "tests/game/level/LevelRunnerFixture.h"

using namespace ug;
using ugtest::Record;
using ugtest::Start;
using ugtest::Step;

namespace {

// Puts a HUD that writes its calls down under a real runner, plays short scripts and reads back
// what arrived. The bar writes into the log of the HUD that holds it, so calls to either stand in
// one list in the order they were made. Fade values go to a list of their own, and the dialogue
// box keeps just the talking head and the listener it was given. A test builds the level first,
// then steps frames, because the runner sets up its HUD while frames run.
class RecordingBar : public LEGameBarHooks {
 public:
  // Keeps a reference, not a copy: clearing the HUD's log also clears what the bar has written.
  explicit RecordingBar(std::vector<std::string>& log) : log_(log) {}
  void Init(float, float, float, int) override { log_.push_back("bar.Init"); }
  void UpdateMana() override { log_.push_back("bar.Mana"); }
  void SetManaFontSize(float) override { log_.push_back("bar.ManaSize"); }
  void UpdateScore() override { log_.push_back("bar.Score"); }
  void UpdateTrunkHP() override { log_.push_back("bar.Trunk"); }
  void SetWaveStats(int started, int total) override {
    // One started wave out of three is logged as "bar.Waves:1/3".
    log_.push_back("bar.Waves:" + std::to_string(started) + "/" + std::to_string(total));
  }
  // Logs the first flag alone, so a test does not depend on the other three.
  void SetNextButtonPanel(bool paused, bool, bool, bool) override {
    log_.push_back(std::string("bar.Panel:") + (paused ? "away" : "up"));
  }

 private:
  std::vector<std::string>& log_;
};

class RecordingBox : public LEDialogBoxHooks {
 public:
  // Stores the pointer and plays nothing; the dialogue lasts until the test itself calls the
  // listener.
  void InitDialog(LE_Dialog_TalkingHead* dTHead) override { playing = dTHead; }
  void MakeRoomFor(const LE_Dialog_TalkingHead&) override {}
  void AddFinishedTalkingListener(LEDialogListener* l) override { listener = l; }
  // A listener that is not the registered one leaves the registration as it is.
  void RemoveFinishedTalkingListener(LEDialogListener* l) override {
    if (listener == l) listener = nullptr;
  }
  LE_Dialog_TalkingHead* playing = nullptr;
  LEDialogListener* listener = nullptr;
};

// Records every call; hands out a game bar and, when asked to, a dialogue box.
class RecordingHUD : public engine::Component, public LEHUDHooks {
 public:
  void LinkRunner(LEManager* r) override { runner = r; }
  void Init() override { log.push_back("Init"); }
  LEGameBarHooks* GameBar() override { return &bar; }
  // The top bar, wave progress and info popup are null, so these runs also show that the runner
  // gets along without them.
  LETopBarHooks* TopBar() override { return nullptr; }
  LEWaveProgressHooks* WaveProgress() override { return nullptr; }
  // The flag is read at each call, so a test may still set it after the level has been built.
  LEDialogBoxHooks* DialogBox() override { return withBox ? &box : nullptr; }
  LEInfoPopupHooks* InfoPopup() override { return nullptr; }
  // Kept apart from the log, so that a run of fade steps does not push the other calls out of
  // their expected positions.
  void SetFade(float v) override { fades.push_back(v); }
  void SetShown(bool shown) override { log.push_back(std::string("Shown:") + (shown ? "1" : "0")); }
  void MenuPause() override { log.push_back("MenuPause"); }
  void MenuResume() override { log.push_back("MenuResume"); }
  void PlayNextWave() override { log.push_back("NextWaveSound"); }
  void ShowEndScreen(bool isWin) override { log.push_back(std::string("End:") + (isWin ? "won" : "lost")); }
  void TapOnLevel(LESpotHooks*) override {}

  std::vector<std::string> log;
  std::vector<float> fades;
  RecordingBar bar{log};
  RecordingBox box;
  bool withBox = false;
  LEManager* runner = nullptr;
};

// A script record that fades the screen for the given number of seconds, then leads on to the
// record with id next.
GDLEItem Fade(int32_t id, int32_t next, bool fadeIn, float seconds) {
  GDLEItem r = Record(id, next, GDLEType::UI_Fade);
  r.SetB(UI_Fade::B_FadeIn, fadeIn);
  r.SetF(UI_Fade::F_Timer, seconds);
  return r;
}

// The smallest talking head these tests use: a single line of text under one key.
GDLEItem TalkingHead(int32_t id, int32_t next) {
  GDLEItem r = Record(id, next, GDLEType::DIALOG_TalkingHead);
  r.SetI(DIALOG_TalkingHead::I_Type, 1);
  r.SetI(DIALOG_TalkingHead::I_Count, 1);
  r.SetS(DIALOG_TalkingHead::S_TextKey1, "Hello");
  return r;
}

class HUDHooksTest : public ugtest::LevelRunnerTest {
 protected:
  // The runner with the recording HUD in place of the game's (found at the runner's wake).
  LEManager& BuildWithRecordingHUD(std::vector<GDLEItem> records) {
    engine::GameObject* root = world.CreateGameObject("LEManager");
    // The HUD must exist before the runner is added below, since the runner looks for it as it
    // wakes.
    fake = world.CreateGameObject("HUD", &root->transform())->AddComponent<RecordingHUD>();
    runner = root->AddComponent<LEManager>();
    runner->SetSession(&session);
    GDLEPack pack;
    pack.eventList = std::move(records);
    // The override must be in place before the first frame steps the script; pack is moved from
    // and empty of use afterwards.
    runner->SetScriptOverride(std::move(pack));
    return *runner;
  }
  // Matches a whole entry at any position: "bar.Panel" alone would not find "bar.Panel:up".
  bool Has(const std::string& call) const {
    return std::find(fake->log.begin(), fake->log.end(), call) != fake->log.end();
  }
  // Owned by the world; null until BuildWithRecordingHUD has run.
  RecordingHUD* fake = nullptr;
};

TEST_F(HUDHooksTest, RunnerTellsItsHUDTheBarValuesPauseCutsceneAndEndThroughTheHooks) {
  LEManager& r = BuildWithRecordingHUD({Start(2), Fade(2, 3, true, 0.5f), Step(3, 0, -1)});
  Frames(1);
  EXPECT_EQ(fake->runner, &r);
  EXPECT_EQ(r.HUD(), fake);
  // Stops the test before the indexing below could read past a short log.
  ASSERT_GE(fake->log.size(), 4u);
  EXPECT_EQ(fake->log[0], "Init");
  EXPECT_EQ(fake->log[1], "bar.Init");
  ASSERT_FALSE(fake->fades.empty());
  EXPECT_FLOAT_EQ(fake->fades.front(), 1.0f);  // the fade-in starts black
  // Forty frames at 60 a second are about 0.67 s, longer than the half-second fade, so the last
  // value has to be fully clear.
  Frames(40);
  EXPECT_FLOAT_EQ(fake->fades.back(), 0.0f);
  EXPECT_TRUE(Has("bar.Panel:up"));  // the finished fade-in brings the next-wave panel

  // Drops the set-up calls, so that the list below can be compared in full.
  fake->log.clear();
  r.AddManaFromCreatureDefeat(5);
  r.NotifyWaveStarted(1, 3);
  r.OnGamePause();
  r.OnGameResume();
  r.HideForCutscene();
  r.ShowForCutscene();
  // Ten damage uses up the trunk's health, which is why "End:lost" follows "bar.Trunk".
  r.TrunkTakeDamage(10);
  // The whole list is compared, so an extra call or a changed order fails too: on a pause the
  // panel goes away before the menu opens, on a resume it returns before the menu closes.
  const std::vector<std::string> expected = {"bar.Mana",  "bar.ManaSize", "bar.Waves:1/3", "bar.Panel:away",
                                             "MenuPause", "bar.Panel:up", "MenuResume",    "Shown:0",
                                             "Shown:1",   "bar.Trunk",    "End:lost"};
  EXPECT_EQ(fake->log, expected);
}

TEST_F(HUDHooksTest, TalkingHeadPlaysOnTheHUDsBoxAndTheLevelGoesOnWhenTheBoxIsDone) {
  BuildWithRecordingHUD({Start(2), TalkingHead(2, 3), Step(3, 0, -1)});
  // Set before the first frame, so the box is there by the time the talking head asks for it.
  fake->withBox = true;
  Frames(2);
  ASSERT_NE(fake->box.playing, nullptr);
  ASSERT_NE(fake->box.listener, nullptr);
  EXPECT_EQ(IndexOf("PreRun:3"), -1);  // the level waits for the dialogue
  // The test acts as the box and reports the end of the talk; the frame after it lets the script
  // move on and shows that the event took its listener back.
  fake->box.listener->FinishedTalking();
  Frames(1);
  EXPECT_EQ(fake->box.listener, nullptr);
  EXPECT_GE(IndexOf("PreRun:3"), 0);
}

TEST_F(HUDHooksTest, TalkingHeadWithoutADialogueBoxIsSkipped) {
  // withBox stays false, so DialogBox() returns null; three frames are then enough for record 3 to
  // be prepared with nobody ending a dialogue.
  BuildWithRecordingHUD({Start(2), TalkingHead(2, 3), Step(3, 0, -1)});
  Frames(3);
  EXPECT_EQ(fake->box.playing, nullptr);
  EXPECT_GE(IndexOf("PreRun:3"), 0);
}

}  // namespace
