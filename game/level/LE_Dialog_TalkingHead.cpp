#include "game/level/LE_Dialog_TalkingHead.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

namespace {

constexpr int TextSlot[] = {DIALOG_TalkingHead::S_TextKey1, DIALOG_TalkingHead::S_TextKey2,
                            DIALOG_TalkingHead::S_TextKey3, DIALOG_TalkingHead::S_TextKey4};
constexpr int VOSlot[] = {DIALOG_TalkingHead::S_VOKey1, DIALOG_TalkingHead::S_VOKey2,
                          DIALOG_TalkingHead::S_VOKey3, DIALOG_TalkingHead::S_VOKey4};
constexpr int FaceSlot[] = {DIALOG_TalkingHead::I_THIdx1, DIALOG_TalkingHead::I_THIdx2,
                            DIALOG_TalkingHead::I_THIdx3, DIALOG_TalkingHead::I_THIdx4};

// Slots missing from a shorter record read as their neutral value without a log line.
const std::string& StringSlot(const GDLEItem& r, int idx) {
  static const std::string empty;
  return idx < r.GetSCount() ? r.GetS(idx) : empty;
}

}  // namespace

void LE_Dialog_TalkingHead::PostLoad() {
  sentenceCount = std::max(0, theData->GetI(DIALOG_TalkingHead::I_Count));
  if (sentenceCount > MaxSentenceCount) {
    engine::LogError("Talking head " + std::to_string(Id()) + " asks for " + std::to_string(sentenceCount) +
                     " sentences; only the first " + std::to_string(MaxSentenceCount) + " have slots");
  }
  sentenceData.assign(static_cast<size_t>(sentenceCount), SentenceInfo{});
  const LocalisationManager* loc = LocalisationManager::instance;
  for (int n = 0; n < std::min(sentenceCount, MaxSentenceCount); ++n) {
    SentenceInfo& s = sentenceData[static_cast<size_t>(n)];
    s.txtStr = LocalisationManager::Text(StringSlot(*theData, TextSlot[n]));
    // Counted now: parsing the text mid-dialogue would allocate in play.
    s.charCount = static_cast<int>(engine::RichText::Parse(s.txtStr, engine::Color(1, 1, 1, 1), 24).size());
    s.thIdx = FaceSlot[n] < theData->GetICount() ? theData->GetI(FaceSlot[n]) : 0;
    const std::string& voKey = StringSlot(*theData, VOSlot[n]);
    if (const VOClip* clip = loc && !voKey.empty() ? loc->GetVO(voKey) : nullptr) {
      s.aClip = LEAudioClip{clip->ResourceName, clip->path, 0};
      // Read now (from the clips of the runner's voice), not mid-dialogue.
      s.aClip->length = HasRunner() ? Runner().Audio().Voice().ClipLength(*s.aClip) : 0;
    }
  }
  if (LEHUDHooks* hud = HasRunner() ? Runner().HUD() : nullptr) {
    box_ = hud->DialogBox();
  }
  if (box_) {
    box_->MakeRoomFor(*this);
  }
}

const LE_Dialog_TalkingHead::SentenceInfo* LE_Dialog_TalkingHead::GetSentenceInfo(int i) const {
  if (i < 0 || i >= sentenceCount) {
    return nullptr;
  }
  return &sentenceData[static_cast<size_t>(i)];
}

void LE_Dialog_TalkingHead::PreRun() {
  sentenceIndex = 0;
  if (!box_) {
    engine::LogError("Talking head " + std::to_string(Id()) + " has no dialogue box; skipped");
    return;
  }
  box_->InitDialog(this);
  box_->AddFinishedTalkingListener(this);
}

// The box drives the dialogue; without one there is nothing to wait for.
void LE_Dialog_TalkingHead::Running() {
  if (!box_) {
    SetStatus(LEStatus::Finished);
  }
}

// The box and this event go with the level scene; a level that ends mid-dialogue
// stops listening.
void LE_Dialog_TalkingHead::LevelCompleted(bool hasWon) {
  (void)hasWon;
  if (box_) {
    box_->RemoveFinishedTalkingListener(this);
  }
}

void LE_Dialog_TalkingHead::FinishedTalking() {
  if (box_) {
    box_->RemoveFinishedTalkingListener(this);
  }
  SetStatus(LEStatus::Finished);
}

}  // namespace ug
