// The dialogue box playing talking heads and voice-over bars: reveal speed, the pause
// after each sentence, the player's taps, game time held by a talking head only.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/time/FrameClock.h"
#include "game/hud/HUD_Dialog.h"
#include "game/localisation/LocalisationManager.h"
#include "tests/support/TempDir.h"
#include "game/level/LE_Dialog_TalkingHead.h"
#include "tests/game/level/LEStoryFixture.h"

using namespace ug;
using namespace ugtest;

namespace {

// Without language tables a key shows as "nil-" + key: these read as 30 characters.
const std::string Key30a = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// As long as Key30a (4 + 26 = 30 characters) but in small letters, so timings are equal and a test
// can still tell which sentence is up.
const std::string Key30b = "abcdefghijklmnopqrstuvwxyz";

// Builds a dialogue record from lists: key i goes into text slot i, with its face beside it. Pass
// at most four keys, because the count is taken from the whole list while only four slots are
// filled. Faces may be fewer than keys; a missing one becomes face 0.
GDLEItem Talk(int32_t id, int32_t next, bool talkingHead, std::vector<std::string> keys,
              std::vector<int> faces = {}) {
  GDLEItem r = Record(id, next, GDLEType::DIALOG_TalkingHead);
  r.SetI(DIALOG_TalkingHead::I_Type, talkingHead ? 1 : 0);
  r.SetI(DIALOG_TalkingHead::I_Count, static_cast<int>(keys.size()));
  const int textSlots[] = {DIALOG_TalkingHead::S_TextKey1, DIALOG_TalkingHead::S_TextKey2,
                           DIALOG_TalkingHead::S_TextKey3, DIALOG_TalkingHead::S_TextKey4};
  const int faceSlots[] = {DIALOG_TalkingHead::I_THIdx1, DIALOG_TalkingHead::I_THIdx2,
                           DIALOG_TalkingHead::I_THIdx3, DIALOG_TalkingHead::I_THIdx4};
  for (size_t i = 0; i < keys.size() && i < 4; ++i) {
    r.SetS(textSlots[i], keys[i]);
    r.SetI(faceSlots[i], i < faces.size() ? faces[i] : 0);
  }
  return r;
}

class DialogTest : public StoryTest {
 protected:
  HUD_Dialog& Box() { return *HUD_Dialog::Of(*runner); }
  // Frames until the box reaches `state` (at most `limit`), or -1.
  int FramesUntil(HUD_Dialog::DialogState state, int limit = 600) {
    // Steps first and looks afterwards, so a box already in the wanted state still runs at least
    // one frame. A state that comes and goes within one frame is not seen.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (Box().dialogState == state) return i;
    }
    // Success starts at 1, so callers can test for a result above 0.
    return -1;
  }
};

TEST_F(DialogTest, SentencesComeFromTheirOwnSlotsAndMissingKeysShowAsNil) {
  // The faces run 2, 1 against sentence order, so a mixed-up slot or a sentence index used as a
  // face would show.
  Build({Start(2), Talk(2, 0, true, {"First", "Second"}, {2, 1})});
  Frames(1);
  auto& th = Event<LE_Dialog_TalkingHead>(2);
  ASSERT_EQ(th.GetSentenceCount(), 2);
  EXPECT_EQ(th.GetSentenceInfo(0)->txtStr, "nil-First");
  EXPECT_EQ(th.GetSentenceInfo(0)->thIdx, 2);
  EXPECT_EQ(th.GetSentenceInfo(1)->txtStr, "nil-Second");
  EXPECT_EQ(th.GetSentenceInfo(1)->thIdx, 1);
  EXPECT_FALSE(th.GetSentenceInfo(0)->aClip.has_value());  // no voice language: silent
  // One past the last sentence gives null, which is how a reader can tell that the talk is over.
  EXPECT_EQ(th.GetSentenceInfo(2), nullptr);
}

TEST_F(DialogTest, TalkingHeadOfTwoSilentSentencesRevealsPausesHidesAndLetsTheGameRunAgain) {
  Build({Start(2), Talk(2, 3, true, {Key30a, Key30b}, {0, 2}), Step(3, 0, -1)});
  Frames(1);
  // Game time stops in the event's first frame, while the bars are still on their way in.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(runner->IsDialogUp());
  EXPECT_TRUE(Box().IsVisible());
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);  // the bars are in
  EXPECT_EQ(Box().THText.text, "nil-" + Key30a);
  // 30 characters at 30 per second: half after 30 frames, all after 60.
  Frames(30);
  EXPECT_NEAR(Box().THText.maxVisibleCharacters, 15, 1);
  EXPECT_FALSE(Box().IsWaitingForPlayer());
  // Fifteen characters remain, which is 30 frames, and about one more goes to the change of state.
  const int toRevealed = FramesUntil(HUD_Dialog::DialogState::SentenceRevealedPause);
  EXPECT_NEAR(toRevealed, 31, 2);
  EXPECT_EQ(Box().THText.maxVisibleCharacters, 30);
  EXPECT_TRUE(Box().IsWaitingForPlayer());
  // 1.5 s of pause, then the second sentence with its own face.
  EXPECT_NEAR(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 92, 2);
  // The 92 frames above are 90 for the pause and a couple for passing through the states between
  // two sentences.
  EXPECT_EQ(Box().THText.text, "nil-" + Key30b);
  EXPECT_EQ(Box().shownFace, 2);
  // The second sentence needs about 60 frames of typing and 90 of pause, well within the limit of
  // 600.
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::DialogDone), 0);
  EXPECT_EQ(Event<LE_Dialog_TalkingHead>(2).GetStatus(), LEStatus::Running);  // bars still leaving
  // DialogDone ends the sentences, not the event. The bars need these frames to leave, so
  // visibility, game time, sound mix and the next event are checked only afterwards.
  Frames(20);
  EXPECT_FALSE(Box().IsVisible());
  EXPECT_FALSE(runner->IsDialogUp());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(host.mixState, "MSNormal");
  EXPECT_EQ(CountOf("PreRun:3"), 1);
}

TEST_F(DialogTest, TapWhileRevealingShowsTheSentenceAndATapInThePauseMovesOnAtOnce) {
  Build({Start(2), Talk(2, 0, true, {Key30a, Key30b})});
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);
  // Three frames reveal one or two characters, so the 30 seen next can only come from the tap.
  Frames(3);
  EXPECT_TRUE(Box().Dismiss());
  EXPECT_EQ(Box().THText.maxVisibleCharacters, 30);
  // The tap shows the full text within the call itself, but the state follows on the next frame.
  Frames(1);
  EXPECT_EQ(Box().dialogState, HUD_Dialog::DialogState::SentenceRevealedPause);
  EXPECT_TRUE(Box().Dismiss());
  // The pause would last 90 frames; leaving it after two proves that the second tap cut it short.
  Frames(2);
  EXPECT_EQ(Box().dialogState, HUD_Dialog::DialogState::SentenceInit);
  // SentenceInit comes before the text is replaced, so the new line is read one frame later.
  Frames(1);
  EXPECT_EQ(Box().THText.text, "nil-" + Key30b);
}

// One tap finishes the typing and nothing more: the line stays until a later tap,
// also when the tap lands just after the typing finished by itself.
struct TapCase {
  const char* name;
  int tapAt;  // frames after the reveal began (30 characters take 60)
  bool held;
};
class DialogTapTest : public DialogTest, public ::testing::WithParamInterface<TapCase> {};

// Traces three taps against 60 frames of typing and 90 of pause. At 20 about ten characters are
// out, so the tap completes the line and holds it. At 63 the typing has just ended by itself, and
// the tap still counts as the finishing one. At 100 the pause is some 40 frames old, so the tap
// moves on.
TEST_P(DialogTapTest, ATapThatFinishesTheTypingHoldsTheLineUntilALaterTap) {
  const TapCase& c = GetParam();
  Build({Start(2), Talk(2, 0, true, {Key30a, Key30b})});
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);
  Frames(c.tapAt);
  EXPECT_TRUE(Box().Dismiss());
  Frames(300);  // far longer than the pause after a line
  if (!c.held) {
    EXPECT_EQ(Box().THText.text, "nil-" + Key30b);
    // The line was not held, so the second sentence has already replaced it and the checks for a
    // held line do not apply.
    return;
  }
  EXPECT_EQ(Box().dialogState, HUD_Dialog::DialogState::SentenceRevealedPause);
  EXPECT_EQ(Box().THText.text, "nil-" + Key30a);
  EXPECT_EQ(Box().THText.maxVisibleCharacters, 30);
  EXPECT_TRUE(Box().Dismiss());
  // Two frames to leave the pause and one to set the new text, as in the test above.
  Frames(3);
  EXPECT_EQ(Box().THText.text, "nil-" + Key30b);
}
// The lambda uses each case's name as the test's suffix. GoogleTest wants those names unique and
// made of plain letters and digits, so keep spaces and dashes out of new ones.
INSTANTIATE_TEST_SUITE_P(Taps, DialogTapTest,
                         ::testing::Values(TapCase{"WhileTyping", 20, true}, TapCase{"AsTheTypingEnds", 63, true},
                                           TapCase{"WellIntoThePause", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SpeakerNameFollowsTheFaceOfEachSentence) {
  // Faces 0, 2 and 1 cover three speakers, and the second event is a voice-over, so the name has
  // to follow the line and not the kind of bar.
  Build({Start(2), Talk(2, 3, true, {"One", "Two"}, {0, 2}), Talk(3, 0, false, {"Three"}, {1})});
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);
  EXPECT_EQ(Box().SpeakerKey(), "~SpeakerUla");
  // This is the SentenceInit of the second sentence; the speaker is read a frame later, once that
  // sentence has been set up.
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceInit), 0);
  Frames(1);
  EXPECT_EQ(Box().SpeakerKey(), "~SpeakerEtaro");
  // The order of the two waits matters: the first DialogDone closes the talking head, so the
  // reveal found after it belongs to the voice-over.
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::DialogDone), 0);
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);
  EXPECT_FALSE(Box().isTH);
  EXPECT_EQ(Box().SpeakerKey(), "~SpeakerOldTree") << "a voice-over names its line's speaker too";
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::DialogDone), 0);
  // Two seconds let the bar leave; the speaker's key is cleared by then.
  Frames(120);
  EXPECT_EQ(Box().SpeakerKey(), "") << "no name once the box has gone";
}

TEST_F(DialogTest, VoiceOverBarNeverHoldsTheGame) {
  Build({Start(2), Talk(2, 3, false, {"Short"}), Step(3, 0, -1)});
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Box().VOTextBarRT.active);
  EXPECT_FALSE(Box().THTextBarRT.active);
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealedPause), 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // A visible voice-over bar does not count as a dialog being up for the runner, unlike the
  // talking head above.
  EXPECT_FALSE(runner->IsDialogUp());
  // "nil-Short" has nine characters and is already typed, so what is left is the 90-frame pause
  // and the bar's way out.
  Frames(200);
  EXPECT_EQ(CountOf("PreRun:3"), 1);
  EXPECT_FALSE(Box().IsVisible());
}

TEST_F(DialogTest, SentenceWithAVoiceWaitsForTheVoiceOrForATap) {
  Build({Start(2), Talk(2, 0, false, {"Hi"})});
  Frames(1);
  auto& th = Event<LE_Dialog_TalkingHead>(2);
  // The clip is put into the event's own sentence data after its first frame but before the
  // reveal, while the box has yet to start the sentence.
  th.sentenceData[0].aClip = LEAudioClip{"VO_Hi", "Audio/EN/VO_Hi.ogg", 0};  // plays until stopped
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealed), 0);
  // More than twice the usual pause. The box must stay in SentenceRevealed, which shows that it
  // waits for the voice and not for a timer.
  Frames(200);
  EXPECT_EQ(Box().dialogState, HUD_Dialog::DialogState::SentenceRevealed);
  EXPECT_TRUE(runner->Audio().Voice().IsPlaying());
  EXPECT_TRUE(Box().IsWaitingForPlayer());
  EXPECT_TRUE(Box().Dismiss());  // stops the voice; the pause follows
  // The stopped voice and the new state are both read after one more frame.
  Frames(1);
  EXPECT_FALSE(runner->Audio().Voice().IsPlaying());
  EXPECT_EQ(Box().dialogState, HUD_Dialog::DialogState::SentenceRevealedPause);
}

TEST_F(DialogTest, ASentenceWithARealVoiceWaitsExactlyTheClipsLengthAndEndsOnItsOwn) {
  // A voice catalogue with one 2.5 s clip, in force as the voice language.
  ugtest::TempDir voice;
  // 22050 samples a second for 2.5 s make 55125 mono samples.
  std::vector<float> tone(static_cast<size_t>(22050 * 2.5f));
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
  const auto bytes = engine::AudioClip("VO_Hi", 22050, 1, tone).EncodeWav16();
  // The tone goes through a real WAV file, so the length checked below comes from loading the
  // folder and not from a number the test set itself. Building the string from two iterators keeps
  // the zero bytes of the sound data.
  ugtest::WriteText(voice / "VO_Hi.wav", std::string(bytes.begin(), bytes.end()));
  LanguageFileItem english;
  english.file = "lang_en.bin";
  english.dirPrefix = "en";
  english.voAC = LocaliseVOAudioClips::FromFolder(voice.Path());
  LocalisationManager loc({english}, {});
  GDStringPack pack;
  // With this table in force "Hi" shows as "Hi!" and no longer as "nil-Hi", which keeps the typing
  // much shorter than the voice.
  pack.StringList = {{"Hi", "Hi!"}, {"1", "one"}};
  ASSERT_TRUE(loc.ApplyLanguagePack(0, 0, &pack));

  GDLEItem talk = Talk(2, 0, false, {"Hi"});
  talk.SetS(DIALOG_TalkingHead::S_VOKey1, "VO_Hi");
  Build({Start(2), talk});
  Frames(1);
  const auto* info = Event<LE_Dialog_TalkingHead>(2).GetSentenceInfo(0);
  ASSERT_TRUE(info && info->aClip);
  EXPECT_NEAR(info->aClip->length, 2.5f, 1e-4f);
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::SentenceRevealing), 0);
  // Three characters show at once; the box then waits for the voice, 150 frames in all.
  const int untilPause = FramesUntil(HUD_Dialog::DialogState::SentenceRevealedPause);
  // 2.5 s at 60 frames a second is 150. Typing three characters takes about six frames and runs
  // alongside the voice, so it adds nothing.
  EXPECT_NEAR(untilPause, 150, 1);
  EXPECT_FALSE(runner->Audio().Voice().IsPlaying());
  // No tap: the pause runs out and the bar leaves by itself.
  ASSERT_GT(FramesUntil(HUD_Dialog::DialogState::DialogDone, 200), 0);
  // Half a second for the bar to leave; only then is the event expected to be Finished.
  Frames(30);
  EXPECT_FALSE(Box().IsVisible());
  EXPECT_EQ(Event<LE_Dialog_TalkingHead>(2).GetStatus(), LEStatus::Finished);
}

}  // namespace
