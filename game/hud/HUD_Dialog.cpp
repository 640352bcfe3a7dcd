/*
 * Plays a dialogue sentence by sentence, as a talking head or as a voice-over bar. InitDialog
 * picks the panels, text, button and voice, and must run before anything is stepped, since the
 * steps use those pointers unchecked. Each frame StepSentence advances the state machine and
 * StepPanels the sliding panels; the panels' end of movement starts the first sentence and, at the
 * close, leads to Finish, which tells the listeners. Taps enter through Dismiss and only change
 * state that the next step acts on.
 */
#include "game/hud/HUD_Dialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/hud/HUD_DialogView.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LE_Dialog_TalkingHead.h"

namespace ug {

HUD_Dialog* HUD_Dialog::Of(const LEManager& runner) {
  // With no live box anywhere, the search through the object tree is skipped.
  if (LiveCount::count == 0) {
    return nullptr;
  }
  if (LEManagerHUD* hud = LEManagerHUD::Of(runner)) {
    if (auto* box = hud->gameObject().GetComponentInChildren<HUD_Dialog>(true)) {
      return box;
    }
  }
  return runner.gameObject().GetComponentInChildren<HUD_Dialog>(true);
}

// An existing box is reused, but runner, placeholder clip and view are bound again on each call,
// so calling it repeatedly is harmless.
HUD_Dialog* HUD_Dialog::Ensure(LEManager& runner) {
  HUD_Dialog* box = Of(runner);
  if (!box) {
    LEManagerHUD* hud = LEManagerHUD::Of(runner);
    engine::Transform* parent = hud ? &hud->transform() : &runner.transform();
    engine::GameObject* go = engine::GameObject::Create("HUD_Dialog", parent);
    box = go->AddComponent<HUD_Dialog>();
  }
  box->runner_ = &runner;
  box->ResolveNoVoice(runner);
  HUD_DialogView::Ensure(runner)->Bind(box, nullptr);
  return box;
}

void HUD_Dialog::ResolveNoVoice(LEManager& runner) {
  const GDAssetAudio* audio = runner.Host().GetAudioCatalogue();
  // Without a catalogue or a "novo" entry the previous path is kept.
  if (const std::string* path = audio ? audio->GetAsset("novo") : nullptr) {
    noVOClip.path = *path;
  }
}

void HUD_Dialog::MakeRoomFor(const LE_Dialog_TalkingHead& dTHead) {
  LEManager* runner = Runner();
  LEAudioChannel& voice = runner ? runner->Audio().Voice() : OwnVoice();
  voice.MakeRoomFor(noVOClip);
  voice.ClipLength(noVOClip);  // the placeholder read now, not at the first sentence
  for (const LE_Dialog_TalkingHead::SentenceInfo& s : dTHead.sentenceData) {
    // Both texts get room for the longest sentence, so assigning a sentence later needs no
    // allocation whichever of the two is used.
    THText.text.reserve(s.txtStr.size());
    VOText.text.reserve(s.txtStr.size());
    if (s.aClip) {
      voice.MakeRoomFor(*s.aClip);
    }
  }
  listeners_.reserve(listeners_.capacity() + 1);
  // The copy list must hold as many entries as listeners_ can without growing, or the copy in
  // Finish would allocate.
  telling_.reserve(listeners_.capacity());
}

// Stands in when there is no runner. The library is set on each call, before the channel is handed
// out.
LEAudioChannel& HUD_Dialog::OwnVoice() {
  ownVoice_.library = &LEEngineHost::Detached().ClipLibrary();
  return ownVoice_;
}

// The runner bound by Ensure comes first; otherwise it is looked up from the box's place in the
// scene. The result can be null, and callers check for that.
LEManager* HUD_Dialog::Runner() const {
  if (runner_) {
    return runner_;
  }
  return HUD_Links::RunnerOf(*this);
}

void HUD_Dialog::AddFinishedTalkingListener(LEDialogListener* listener) {
  // Null and repeated listeners are ignored, so each one is told once per dialogue.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void HUD_Dialog::RemoveFinishedTalkingListener(LEDialogListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Resets everything left from the last dialogue and starts the panels sliding in; no text appears
// until the bar has arrived. A null dTHead runs as a voice-over: the bar slides in, the first
// sentence is not found, and the bar slides out again.
void HUD_Dialog::InitDialog(LE_Dialog_TalkingHead* dTHead) {
  LEManager* runner = Runner();
  audioVO = runner ? &runner->Audio().Voice() : &OwnVoice();
  if (runner) {
    ResolveNoVoice(*runner);
  }
  dialogState = DialogState::DialogInit;
  leTalkingHead = dTHead;
  sentenceIndex = 0;
  charRevealIndexer = charUnrevealIndexer = 0;
  visibleCharFIndex = visibleCharLIndex = visibleCharCount = 0;
  charRevealPauseCT = 0;
  voTextBarDismissed = thSpriteDismissed = thTextBarDismissed = false;
  isTH = dTHead && dTHead->IsTalkingHead();
  const LE_Dialog_TalkingHead::SentenceInfo* firstLine = dTHead ? dTHead->GetSentenceInfo(0) : nullptr;
  speakerFace = firstLine ? firstLine->thIdx : -1;
  if (isTH) {
    THSpriteRT.Show();
    THTextBarRT.Show();
    // Resetting the other mode's panel keeps one left from an earlier dialogue from staying on
    // screen.
    VOTextBarRT = LEDialogPanel{};
    VOText.active = false;
    THText.active = true;
    activeText = &THText;
    activeButton = &THSkipButton;
    shownFace = firstLine ? firstLine->thIdx : 0;
    if (runner) {
      // Matched by the call with false in Finish.
      runner->OnTalkingHeadWithPause(true);
    }
  } else {
    THSpriteRT = LEDialogPanel{};
    THTextBarRT = LEDialogPanel{};
    THText.active = false;
    VOText.active = true;
    VOTextBarRT.Show();
    activeText = &VOText;
    activeButton = &VOSkipButton;
    shownFace = -1;
  }
  activeText->text.clear();
  activeText->firstVisibleCharacter = 0;
  activeText->maxVisibleCharacters = 0;
  // The button appears when the bar has arrived and takes taps only from the first sentence on.
  activeButton->active = false;
  activeButton->interactable = false;
  if (runner) {
    runner->Host().EnableVoiceOverSnapshoot();
  }
  isVisible = true;
}

bool HUD_Dialog::IsWaitingForPlayer() const {
  return isVisible &&
         (dialogState == DialogState::SentenceRevealed || dialogState == DialogState::SentenceRevealedPause);
}

bool HUD_Dialog::Dismiss() {
  if (!isVisible || !activeButton || !activeButton->interactable) {
    return false;
  }
  // In other states the tap is refused, so the caller learns that the dialogue didn't use it.
  if (dialogState != DialogState::SentenceRevealing && dialogState != DialogState::SentenceRevealed &&
      dialogState != DialogState::SentenceRevealedPause) {
    return false;
  }
  SkipOrDismiss();
  return true;
}

const std::string& HUD_Dialog::SpeakerKey() const {
  // A static empty string, because the function returns a reference.
  static const std::string none;
  if (!isVisible || speakerFace < 0 || static_cast<size_t>(speakerFace) >= SpeakerNames.size()) {
    return none;
  }
  return SpeakerNames[static_cast<size_t>(speakerFace)];
}

void HUD_Dialog::SkipOrDismiss() {
  switch (dialogState) {
    case DialogState::SentenceRevealing:
      // A sentence completed by a tap stays until the next tap instead of timing out. Stopping the
      // voice lets the next step go straight on to the pause.
      heldByTap = true;
      charRevealIndexer = static_cast<float>(visibleCharCount);
      if (activeText) {
        activeText->maxVisibleCharacters = visibleCharCount;
      }
      if (audioVO) {
        audioVO->Stop();
      }
      dialogState = DialogState::SentenceRevealed;
      break;
    case DialogState::SentenceRevealed:
      // With the voice silent, the next step finds it no longer playing and begins the pause.
      if (audioVO) {
        audioVO->Stop();
      }
      break;
    case DialogState::SentenceRevealedPause:
      // A tap less than RevealTapGrace after the typing ended by itself holds the sentence. A
      // later tap, or the second one on a held sentence, sets the pause to zero, so the next step
      // moves on.
      if (!heldByTap && revealedFor < RevealTapGrace) {
        heldByTap = true;  // meant to finish the typing, which had just finished
      } else {
        heldByTap = false;
        charRevealPauseCT = 0;
      }
      break;
    default:
      break;
  }
}

void HUD_Dialog::Update() {
  // Unscaled time keeps the dialogue running while the game's time is stopped or sped up.
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

void HUD_Dialog::ManualUpdate(float dt) {
  if (!isVisible) {
    return;
  }
  // Sentences go first, so panels told to hide in this step already begin to move in the same
  // frame.
  StepSentence(dt);
  StepPanels(dt);
}

void HUD_Dialog::StartPause() {
  charRevealPauseCT = EndofSentencePause;
  dialogState = DialogState::SentenceRevealedPause;
}

void HUD_Dialog::StepSentence(float dt) {
  switch (dialogState) {
    case DialogState::SentenceInit: {
      const LE_Dialog_TalkingHead::SentenceInfo* info =
          leTalkingHead ? leTalkingHead->GetSentenceInfo(sentenceIndex) : nullptr;
      // Advanced before the sentence is shown, so the index names the next one. With two sentences
      // it is 1 after the first, which leads on, and 2 after the second, which ends the dialogue
      // in SentenceCleanup.
      ++sentenceIndex;
      if (!info) {
        dialogState = DialogState::DialogHide;
        break;
      }
      activeText->firstVisibleCharacter = 0;
      activeText->maxVisibleCharacters = 0;
      activeText->text = info->txtStr;
      visibleCharCount = info->charCount;
      visibleCharFIndex = 0;
      visibleCharLIndex = 0;
      charRevealIndexer = 0;
      heldByTap = false;
      revealedFor = 0;
      speakerFace = info->thIdx;
      if (isTH) {
        shownFace = info->thIdx;
      }
      if (info->aClip) {
        audioVO->loop = false;
        audioVO->PlayClip(*info->aClip);
        hasVOClip = true;
      } else {
        // The placeholder loops because its length has nothing to do with the text; it is stopped
        // once the typing is done.
        audioVO->loop = true;
        audioVO->PlayClip(noVOClip);
        hasVOClip = false;
      }
      activeButton->interactable = true;
      dialogState = DialogState::SentenceRevealing;
      break;
    }
    case DialogState::SentenceRevealing: {
      charRevealIndexer += CharRevealSpeed * dt;
      // The fraction is carried between steps. If each step adds 0.4 characters, the sums 0.4, 0.8
      // and 1.2 show 0, 0 and 1 characters. An empty sentence counts as revealed on the first
      // step.
      const int revealed = static_cast<int>(std::floor(charRevealIndexer));
      visibleCharLIndex = std::min(visibleCharCount, revealed);
      activeText->maxVisibleCharacters = visibleCharLIndex;
      if (revealed >= visibleCharCount) {
        dialogState = DialogState::SentenceRevealed;
      }
      break;
    }
    case DialogState::SentenceRevealed:
      revealedFor += dt;
      // The looping placeholder would never end by itself, so it is cut off here, while a real
      // clip is left to play out before the pause begins.
      if (!hasVOClip) {
        audioVO->Stop();
        audioVO->loop = false;
        StartPause();
      } else if (!audioVO->IsPlaying()) {
        StartPause();
      }
      break;
    case DialogState::SentenceRevealedPause:
      revealedFor += dt;
      if (heldByTap) {
        break;  // waits for the player's next tap
      }
      charRevealPauseCT -= dt;
      if (charRevealPauseCT <= 0) {
        // Taps are off between sentences; SentenceInit turns them on again.
        activeButton->interactable = false;
        dialogState = DialogState::SentenceCleanup;
      }
      break;
    case DialogState::SentenceUnrevealing:
      // Not reached by any state; kept for the text wiping away from the front.
      charUnrevealIndexer += CharUnrevealSpeed * dt;
      activeText->firstVisibleCharacter = std::min(visibleCharCount, static_cast<int>(charUnrevealIndexer));
      if (activeText->firstVisibleCharacter >= visibleCharCount) {
        dialogState = DialogState::SentenceCleanup;
      }
      break;
    case DialogState::SentenceCleanup:
      dialogState = leTalkingHead && sentenceIndex < leTalkingHead->GetSentenceCount()
                        ? DialogState::SentenceInit
                        : DialogState::DialogHide;
      break;
    case DialogState::DialogHide:
      if (isTH) {
        THSpriteRT.Hide();
        THTextBarRT.Hide();
      } else {
        VOTextBarRT.Hide();
      }
      activeButton->active = false;
      activeButton->interactable = false;
      // Set while the panels are still sliding out; StepPanels waits for them before it calls
      // Finish.
      dialogState = DialogState::DialogDone;
      break;
    case DialogState::DialogInit:
    case DialogState::DialogDone:
      break;
  }
}

void HUD_Dialog::StepPanels(float dt) {
  LEDialogPanel& bar = isTH ? THTextBarRT : VOTextBarRT;
  const LEDialogPanel::Move barEnded = bar.Step(dt);
  const LEDialogPanel::Move faceEnded = isTH ? THSpriteRT.Step(dt) : LEDialogPanel::Move::None;
  // The state check makes sure the end of the slide starts only the first sentence.
  if (barEnded == LEDialogPanel::Move::Showing && dialogState == DialogState::DialogInit) {
    activeButton->active = true;
    dialogState = DialogState::SentenceInit;
  }
  if (barEnded == LEDialogPanel::Move::Hiding) {
    bar.active = false;
    (isTH ? thTextBarDismissed : voTextBarDismissed) = true;
  }
  if (faceEnded == LEDialogPanel::Move::Hiding) {
    THSpriteRT.active = false;
    thSpriteDismissed = true;
  }
  // A talking head has two panels that may finish at different times, so both must be gone; a
  // voice-over has only its bar.
  const bool done = isTH ? thTextBarDismissed && thSpriteDismissed : voTextBarDismissed;
  if (done && dialogState == DialogState::DialogDone) {
    Finish();
  }
}

void HUD_Dialog::Finish() {
  // Cleared before the listeners are told, so one that asks finds the box already closed.
  isVisible = false;
  LEManager* runner = Runner();
  if (runner) {
    runner->Host().DisableVoiceOverSnapshoot();
  }
  // Told from a copy (a listener leaves the list as it is told), kept in a member so
  // telling allocates nothing.
  telling_.assign(listeners_.begin(), listeners_.end());
  for (LEDialogListener* l : telling_) {
    l->FinishedTalking();
  }
  // The talking head's pause is lifted only after all listeners have been told.
  if (isTH && runner) {
    runner->OnTalkingHeadWithPause(false);
  }
}

}  // namespace ug
