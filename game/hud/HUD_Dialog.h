#pragma once
// The dialogue box: plays a talking-head or voice-over dialogue sentence by sentence.
// Each sentence is revealed character by character (real time), its voice plays (or a
// silent placeholder when it has none), then a short pause; a talking head stops game
// time while it is up. The player's tap (SkipOrDismiss) shows the whole sentence,
// stops the voice or ends the pause. A tap that finishes a sentence's typing (or lands
// just after it finished by itself) only shows it: the sentence then stays until a
// later tap, so one tap never reads past a line the player has not seen. When the bars have left the screen the listeners
// are told (the dialogue event finishes).
//
// Scripted players and tests: IsWaitingForPlayer() is true once a sentence is fully
// shown, and Dismiss() taps as the player would.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/LEAudioChannel.h"
#include "game/level/LEDialogPanel.h"
#include "game/level/LEHUDHooks.h"

namespace ug {

class LEManager;
class LE_Dialog_TalkingHead;

class HUD_Dialog : public engine::Component, public LEDialogBoxHooks {
 public:
  static constexpr const char* ClassName = "HUD_Dialog";
  enum class DialogState : int32_t {
    DialogInit = 0,
    SentenceInit = 1,
    SentenceRevealing = 2,
    SentenceRevealed = 3,
    SentenceRevealedPause = 4,
    SentenceUnrevealing = 5,
    SentenceCleanup = 6,
    DialogHide = 7,
    DialogDone = 8,
  };

  // The level's dialogue box, made under the runner's HUD when it has none yet (at
  // level load); null without a runner.
  static HUD_Dialog* Ensure(LEManager& runner);
  // The level's dialogue box, or null.
  static HUD_Dialog* Of(const LEManager& runner);

  void InitDialog(LE_Dialog_TalkingHead* dTHead) override;
  // Room for a dialogue of the level (asked at load by each dialogue event): its
  // sentences in the shown texts, its voices on the voice source, one more listener.
  // Playing the dialogue then allocates nothing.
  void MakeRoomFor(const LE_Dialog_TalkingHead& dTHead) override;
  void SkipOrDismiss();
  void AddFinishedTalkingListener(LEDialogListener* listener) override;
  void RemoveFinishedTalkingListener(LEDialogListener* listener) override;

  // True while a dialogue is on screen.
  bool IsVisible() const { return isVisible; }
  // A sentence is fully shown and the box waits for its voice, its pause or a tap.
  bool IsWaitingForPlayer() const;
  // The player's tap on the skip button; false when it would do nothing now.
  bool Dismiss();
  // The localised-name key of the speaker of the line on screen (a talking head's or a
  // voice-over's), or empty.
  const std::string& SpeakerKey() const;

  void Update() override;
  // One frame of the box with the given real-time step (Update calls it).
  void ManualUpdate(float unscaledDeltaTime);

  // ---- scene-set ----
  float CharRevealSpeed = 30;
  float CharUnrevealSpeed = 60;
  float EndofSentencePause = 1.5f;
  std::vector<std::string> TalkingHeadImages{"TalkingHead0", "TalkingHead1", "TalkingHead2"};
  // The speaker's name key per face, in the order of TalkingHeadImages.
  std::vector<std::string> SpeakerNames{"~SpeakerUla", "~SpeakerOldTree", "~SpeakerEtaro"};
  // How long after a sentence has finished typing by itself a tap still only counts as
  // finishing it (real seconds).
  float RevealTapGrace = 0.3f;
  LEDialogButton THSkipButton, VOSkipButton;
  LEDialogLabel VOText, THText;
  LEDialogPanel VOTextBarRT, THTextBarRT, THSpriteRT;

  // ---- state ----
  LEDialogLabel* activeText = nullptr;
  LEDialogButton* activeButton = nullptr;
  LE_Dialog_TalkingHead* leTalkingHead = nullptr;
  float charRevealIndexer = 0;
  float charUnrevealIndexer = 0;
  int visibleCharFIndex = 0;
  int visibleCharLIndex = 0;
  int visibleCharCount = 0;
  float charRevealPauseCT = 0;
  bool hasVOClip = false;
  bool voTextBarDismissed = false;
  bool thSpriteDismissed = false;
  bool thTextBarDismissed = false;
  bool isTH = false;
  int sentenceIndex = 0;
  int shownFace = -1;  // index into TalkingHeadImages of the face on screen
  int speakerFace = -1;  // the face index of the line's speaker (voice-overs show no face)
  bool heldByTap = false;   // the player's tap finished this sentence: it waits for another
  float revealedFor = 0;    // real seconds since the sentence was fully shown
  LEAudioChannel* audioVO = nullptr;
  LEAudioClip noVOClip{"novo", "", 0};
  DialogState dialogState = DialogState::DialogDone;
  bool isVisible = false;

 private:
  void StepPanels(float dt);
  void StepSentence(float dt);
  void StartPause();
  void Finish();
  LEManager* Runner() const;
  // The catalogue's path of the silent placeholder voice.
  void ResolveNoVoice(LEManager& runner);
  // The voice of a box without a runner, playing from the detached host's clips.
  LEAudioChannel& OwnVoice();

  std::vector<LEDialogListener*> listeners_;
  std::vector<LEDialogListener*> telling_;  // the listeners Finish is telling
  LEManager* runner_ = nullptr;
  LEAudioChannel ownVoice_;  // used when there is no runner
  // Boxes alive in the process: Of() skips its search of the level's objects while
  // there is none (a scripted player asks every half second).
  struct LiveCount {
    LiveCount() { ++count; }
    LiveCount(const LiveCount&) { ++count; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --count; }
    static inline int count = 0;
  };
  LiveCount live_;
};

}  // namespace ug
