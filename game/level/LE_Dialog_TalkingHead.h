#pragma once
// A dialogue of up to four sentences played by the HUD's dialogue box (LEDialogBoxHooks): a
// talking head (face picture and text bar; the game waits while it is up) or a
// voice-over bar (the game goes on). The event finishes when the box has left the
// screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/level/LE.h"
#include "game/level/LEAudioChannel.h"
#include "game/level/LEHUDHooks.h"

namespace ug {

class LE_Dialog_TalkingHead : public LE, public LEDialogListener {
 public:
  static constexpr int MaxSentenceCount = 4;
  enum class THType : int32_t { VO = 0, TH = 1 };

  struct SentenceInfo {
    std::optional<LEAudioClip> aClip;  // none without a voice language or clip
    int32_t thIdx = 0;
    std::string txtStr;
    int charCount = 0;  // characters and sprites of the text, as the reveal counts them
  };

  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;
  void LevelCompleted(bool hasWon) override;

  bool IsTalkingHead() const {
    return theData->GetI(DIALOG_TalkingHead::I_Type) == static_cast<int32_t>(THType::TH);
  }
  int GetSentenceCount() const { return sentenceCount; }
  const SentenceInfo* GetSentenceInfo(int i) const;
  // The box has left the screen.
  void FinishedTalking() override;

  int sentenceCount = 0;
  std::vector<SentenceInfo> sentenceData;
  int sentenceIndex = 0;

 private:
  LEDialogBoxHooks* box_ = nullptr;  // the HUD's, taken at load
};

}  // namespace ug
