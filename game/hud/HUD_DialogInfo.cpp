/*
 * Runs the info popup as a small state machine around PanelRT. InitDialog fills the labels and
 * picture or video fields and starts the panel showing, ManualUpdate steps it with real time, and
 * Hide sends it away again. The event handed to InitDialog is held in leDialogInfo until the panel
 * has gone, and only then gets FinishedInfo. For a video, the runner's pause is switched on when
 * the panel is up and off when it has left.
 */
#include "game/hud/HUD_DialogInfo.h"

#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/hud/HUD_DialogView.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/level/LE_Dialog_Info.h"

namespace ug {

HUD_DialogInfo* HUD_DialogInfo::Of(const LEManager& runner) {
  if (LiveCount::count == 0) {
    return nullptr;
  }
  // The HUD is searched first, then the runner's own object, because Ensure puts the popup under
  // the runner when there is no HUD.
  if (LEManagerHUD* hud = LEManagerHUD::Of(runner)) {
    if (auto* popup = hud->gameObject().GetComponentInChildren<HUD_DialogInfo>(true)) {
      return popup;
    }
  }
  return runner.gameObject().GetComponentInChildren<HUD_DialogInfo>(true);
}

HUD_DialogInfo* HUD_DialogInfo::Ensure(LEManager& runner) {
  HUD_DialogInfo* popup = Of(runner);
  if (!popup) {
    LEManagerHUD* hud = LEManagerHUD::Of(runner);
    engine::Transform* parent = hud ? &hud->transform() : &runner.transform();
    popup = engine::GameObject::Create("HUD_DialogInfo", parent)->AddComponent<HUD_DialogInfo>();
  }
  popup->runner_ = &runner;
  // The null box leaves whatever dialogue box the view already has bound.
  HUD_DialogView::Ensure(runner)->Bind(nullptr, popup);
  return popup;
}

LEManager* HUD_DialogInfo::Runner() const {
  if (runner_) {
    return runner_;
  }
  return HUD_Links::RunnerOf(*this);
}

void HUD_DialogInfo::InitDialog(LE_Dialog_Info* dInfo) {
  leDialogInfo = dInfo;
  isVideo = dInfo && dInfo->IsInfoType(LE_Dialog_Info::InfoType::VideoExplainer);
  if (isVideo) {
    videoClip = dInfo->GetVideoClip() ? &*dInfo->GetVideoClip() : nullptr;
    videoPlaybackSpeed = VideoStillSpeed;
    videoTime = 0;
    videoPlaying = true;
    GUIImageActive = false;
    GUIVideoImageActive = true;
    shownSprite = nullptr;
  } else {
    videoClip = nullptr;
    videoPlaying = false;
    GUIImageActive = true;
    GUIVideoImageActive = false;
    shownSprite = dInfo && dInfo->GetSprite() ? &*dInfo->GetSprite() : nullptr;
  }
  // Copied into the label's own text, which keeps the room MakeRoomFor made.
  auto fill = [](LEDialogLabel& label, const std::optional<std::string>& text) {
    label.active = text.has_value();
    if (text) {
      label.text = *text;
    } else {
      label.text.clear();
    }
    label.firstVisibleCharacter = 0;
    label.maxVisibleCharacters = -1;
  };
  // A null dInfo gives both labels this empty optional, which switches them off and clears the
  // previous event's text.
  static const std::optional<std::string> none;
  fill(GUIText1, dInfo ? dInfo->GetText1() : none);
  fill(GUIText2, dInfo ? dInfo->GetText2() : none);
  // The button stays off until ManualUpdate sees the panel fully shown, so Dismiss returns false
  // while it is still arriving.
  GUISkipButton.active = false;
  GUISkipButton.interactable = false;
  isVisible = true;
  PanelRT.Show();
}

void HUD_DialogInfo::MakeRoomFor(const LE_Dialog_Info& dInfo) {
  if (const std::optional<std::string>& text = dInfo.GetText1()) {
    GUIText1.text.reserve(text->size());
  }
  if (const std::optional<std::string>& text = dInfo.GetText2()) {
    GUIText2.text.reserve(text->size());
  }
}

void HUD_DialogInfo::Hide() {
  GUISkipButton.interactable = false;
  PanelRT.Hide();
}

bool HUD_DialogInfo::Dismiss() {
  // Hide clears interactable, so a second press while the panel is leaving fails this test.
  if (!IsWaitingForDismiss()) {
    return false;
  }
  Hide();
  return true;
}

void HUD_DialogInfo::Update() {
  ManualUpdate(engine::Time::unscaledDeltaTime());
}

void HUD_DialogInfo::ManualUpdate(float dt) {
  if (!isVisible) {
    return;
  }
  // Runs before the panel step, so the frame that completes the showing still counts at the still
  // speed: a dt of 0.02 adds 0.0002 s then, and 0.02 s from the next frame on.
  if (videoPlaying) {
    videoTime += dt * videoPlaybackSpeed;
  }
  switch (PanelRT.Step(dt)) {
    case LEDialogPanel::Move::Showing:
      if (isVideo) {
        if (LEManager* runner = Runner()) {
          runner->OnTalkingHeadWithPause(true);
        }
        videoPlaybackSpeed = 1;
      }
      GUISkipButton.active = true;
      GUISkipButton.interactable = true;
      break;
    case LEDialogPanel::Move::Hiding: {
      PanelRT.active = false;
      GUISkipButton.active = false;
      isVisible = false;
      if (isVideo) {
        if (LEManager* runner = Runner()) {
          runner->OnTalkingHeadWithPause(false);
        }
        videoPlaying = false;
      }
      // The pointer is cleared before the call, so if FinishedInfo leads to another InitDialog,
      // the new event is not overwritten here.
      LE_Dialog_Info* info = leDialogInfo;
      leDialogInfo = nullptr;
      if (info) {
        info->FinishedInfo();
      }
      break;
    }
    case LEDialogPanel::Move::None:
      break;
  }
}

}  // namespace ug
