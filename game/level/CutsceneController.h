#pragma once
// The dialogue bar of a cutscene scene: the cutscene's animation events ask it to
// show the next few lines (ShowDialog); each line is revealed character by character
// in real time with its voice, then held for a pause; when the last asked-for line is
// done the bar leaves. CutsceneControllerSL01 adds the first story cutscene's walker.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/LEAudioChannel.h"
#include "game/level/LEDialogPanel.h"

namespace engine {
class Animator;
}

namespace ug {

class LEManager;

class CutsceneController : public engine::Component {
 public:
  static constexpr const char* ClassName = "CutsceneController";

  struct DialogInfo {
    std::string TxtKey;
    std::string VOKey;
    std::string text;                 // localised by PrepareTexts
    std::optional<LEAudioClip> clip;  // none without a voice language or clip
    int charCount = 0;                // characters and sprites of the text, as the reveal counts them
  };

  // Texts and voices looked up (unless PrepareTexts did it in this language), indices
  // reset, the bar off; voices play on the runner's voice source (or the controller's
  // own without a runner).
  void InitByLECutscene(LEManager* runner = nullptr);
  // Localises the texts, counts their characters and looks up the voices, making room
  // for them in the shown text and on `voice`: done at level load, so showing the
  // cutscene allocates nothing.
  void PrepareTexts(LEAudioChannel* voice = nullptr);
  // The next `numberOfDialog` lines (from an animation event).
  void ShowDialog(int numberOfDialog);
  // Shows line dIdx; false when it is past the list.
  bool SetDialogInfo(int dIdx);

  void Update() override;
  void ManualUpdate(float unscaledDeltaTime);
  bool IsVisible() const { return isVisible; }

  // ---- scene-set ----
  LEDialogPanel VOTextBarRT;
  LEDialogButton NextButton;
  LEDialogLabel UIText1;
  std::vector<DialogInfo> DialogList;
  float CharRevealSpeed = 2.5f;
  float EndofSentencePause = 1.5f;

  // ---- state ----
  int dialogSIndex = -1;
  int dialogEIndex = -1;
  float charRevealIndexer = 0;
  int visibleCharIndex = 0;
  int visibleCharCount = 0;
  float charRevealPauseCT = 0;
  bool hasCharRevealComplete = false;
  bool hasVoiceOverComplete = false;
  LEAudioChannel* audioVO = nullptr;
  bool isVisible = false;

 private:
  // The voice of a bar without a runner, playing from the detached host's clips.
  LEAudioChannel& OwnVoice();

  LEAudioChannel ownVoice_;
  // The languages PrepareTexts read the texts and voices in (-2: not yet).
  int32_t preparedText_ = -2, preparedVoice_ = -2;
};

// The first story cutscene: one termite that walks on cue.
class CutsceneControllerSL01 : public CutsceneController {
 public:
  static constexpr const char* ClassName = "CutsceneControllerSL01";
  void Init() {}
  void Walk();
  void StopWalk();

  engine::Animator* ThatTermite = nullptr;
};

}  // namespace ug
