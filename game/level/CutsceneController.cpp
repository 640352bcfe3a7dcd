/*
 * Plays a cutscene's dialogue lines in sequence. InitByLECutscene picks the voice channel and
 * prepares texts if the language changed; ShowDialog then sets a range of lines, and ManualUpdate
 * advances through it frame by frame. A line ends only when its reveal, its pause and its voice
 * are all over.
 */
#include "game/level/CutsceneController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/RichText.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

void CutsceneController::InitByLECutscene(LEManager* runner) {
  dialogSIndex = -1;
  dialogEIndex = -1;
  audioVO = runner ? &runner->Audio().Voice() : &OwnVoice();
  const LocalisationManager* loc = LocalisationManager::instance;
  // Without a localisation manager the texts are prepared again on every call.
  if (!loc || loc->TextIndex() != preparedText_ || loc->VoiceIndex() != preparedVoice_) {
    PrepareTexts(audioVO);
  }
  isVisible = false;
}

LEAudioChannel& CutsceneController::OwnVoice() {
  ownVoice_.library = &LEEngineHost::Detached().ClipLibrary();
  return ownVoice_;
}

void CutsceneController::PrepareTexts(LEAudioChannel* voice) {
  const LocalisationManager* loc = LocalisationManager::instance;
  size_t longest = 0;
  for (DialogInfo& d : DialogList) {
    d.text = LocalisationManager::Text(d.TxtKey);
    d.charCount = static_cast<int>(engine::RichText::Parse(d.text, engine::Color(1, 1, 1, 1), 24).size());
    longest = std::max(longest, d.text.size());
    d.clip.reset();
    if (const VOClip* clip = loc && !d.VOKey.empty() ? loc->GetVO(d.VOKey) : nullptr) {
      d.clip = LEAudioClip{clip->ResourceName, clip->path, 0};
      // The clip is stored with length 0 first because the channel measures it from the stored
      // entry.
      d.clip->length = (voice ? *voice : OwnVoice()).ClipLength(*d.clip);
      if (voice) {
        voice->MakeRoomFor(*d.clip);
      }
    }
  }
  UIText1.text.reserve(longest);
  preparedText_ = loc ? loc->TextIndex() : -2;
  preparedVoice_ = loc ? loc->VoiceIndex() : -2;
}

void CutsceneController::ShowDialog(int numberOfDialog) {
  if (numberOfDialog <= 0) {
    return;
  }
  const int old = dialogSIndex;
  dialogSIndex = old + 1;
  dialogEIndex = old + numberOfDialog;
  if (SetDialogInfo(dialogSIndex)) {
    VOTextBarRT.Show();
    NextButton.active = true;
    isVisible = true;
  }
}

bool CutsceneController::SetDialogInfo(int dIdx) {
  if (dIdx < 0 || dIdx >= static_cast<int>(DialogList.size())) {
    return false;
  }
  if (!audioVO) {
    audioVO = &OwnVoice();
  }
  const DialogInfo& d = DialogList[static_cast<size_t>(dIdx)];
  UIText1.active = true;
  UIText1.text = d.text;
  UIText1.maxVisibleCharacters = 0;
  charRevealIndexer = 0;
  visibleCharIndex = 0;
  visibleCharCount = d.charCount;
  charRevealPauseCT = EndofSentencePause;
  hasCharRevealComplete = false;
  if (d.clip) {
    audioVO->loop = false;
    audioVO->PlayClip(*d.clip);
    hasVoiceOverComplete = false;
  } else {
    hasVoiceOverComplete = true;
  }
  return true;
}

void CutsceneController::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

void CutsceneController::ManualUpdate(float dt) {
  VOTextBarRT.Step(dt);
  if (!isVisible) {
    return;
  }
  if (!hasCharRevealComplete) {
    if (visibleCharIndex < visibleCharCount) {
      charRevealIndexer += CharRevealSpeed * dt;
      // Whole characters only: at 2.5 per second, one second gives 2.5 and shows 2. The cap stops
      // the count at the line's end.
      visibleCharIndex = std::min(visibleCharCount, static_cast<int>(std::floor(charRevealIndexer)));
      UIText1.maxVisibleCharacters = visibleCharIndex;
    } else {
      charRevealPauseCT -= dt;
      hasCharRevealComplete = charRevealPauseCT <= 0;
    }
  }
  if (!hasVoiceOverComplete && audioVO && !audioVO->IsPlaying()) {
    hasVoiceOverComplete = true;
  }
  if (!hasCharRevealComplete || !hasVoiceOverComplete) {
    return;
  }
  // The index moves only after the next line is set, so a range running past the list falls
  // through and closes the bar.
  if (dialogSIndex < dialogEIndex && SetDialogInfo(dialogSIndex + 1)) {
    ++dialogSIndex;
    return;
  }
  VOTextBarRT.Hide();
  NextButton.active = false;
  isVisible = false;
}

void CutsceneControllerSL01::Walk() {
  if (ThatTermite) {
    ThatTermite->SetEnabled(true);
  }
}

void CutsceneControllerSL01::StopWalk() {
  if (ThatTermite) {
    ThatTermite->SetEnabled(false);
  }
}

}  // namespace ug
