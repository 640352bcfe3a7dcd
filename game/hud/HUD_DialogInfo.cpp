#include "game/hud/HUD_DialogInfo.h"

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
  if (runner.lemHUD) {
    if (auto* popup = runner.lemHUD->gameObject().GetComponentInChildren<HUD_DialogInfo>(true)) {
      return popup;
    }
  }
  return runner.gameObject().GetComponentInChildren<HUD_DialogInfo>(true);
}

HUD_DialogInfo* HUD_DialogInfo::Ensure(LEManager& runner) {
  HUD_DialogInfo* popup = Of(runner);
  if (!popup) {
    engine::Transform* parent = runner.lemHUD ? &runner.lemHUD->transform() : &runner.transform();
    popup = engine::GameObject::Create("HUD_DialogInfo", parent)->AddComponent<HUD_DialogInfo>();
  }
  popup->runner_ = &runner;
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
    videoClip = dInfo->GetVideoClip();
    videoPlaybackSpeed = VideoStillSpeed;
    videoTime = 0;
    videoPlaying = true;
    GUIImageActive = false;
    GUIVideoImageActive = true;
    shownSprite.reset();
  } else {
    videoClip.reset();
    videoPlaying = false;
    GUIImageActive = true;
    GUIVideoImageActive = false;
    shownSprite = dInfo ? dInfo->GetSprite() : std::nullopt;
  }
  auto fill = [](HUD_DialogLabel& label, const std::optional<std::string>& text) {
    label.active = text.has_value();
    label.text = text.value_or("");
    label.firstVisibleCharacter = 0;
    label.maxVisibleCharacters = -1;
  };
  fill(GUIText1, dInfo ? dInfo->GetText1() : std::nullopt);
  fill(GUIText2, dInfo ? dInfo->GetText2() : std::nullopt);
  GUISkipButton.active = false;
  GUISkipButton.interactable = false;
  isVisible = true;
  PanelRT.Show();
}

void HUD_DialogInfo::Hide() {
  GUISkipButton.interactable = false;
  PanelRT.Hide();
}

bool HUD_DialogInfo::Dismiss() {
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
  if (videoPlaying) {
    videoTime += dt * videoPlaybackSpeed;
  }
  switch (PanelRT.Step(dt)) {
    case HUD_DialogPanel::Move::Showing:
      if (isVideo) {
        if (LEManager* runner = Runner()) {
          runner->OnTalkingHeadWithPause(true);
        }
        videoPlaybackSpeed = 1;
      }
      GUISkipButton.active = true;
      GUISkipButton.interactable = true;
      break;
    case HUD_DialogPanel::Move::Hiding: {
      PanelRT.active = false;
      GUISkipButton.active = false;
      isVisible = false;
      if (isVideo) {
        if (LEManager* runner = Runner()) {
          runner->OnTalkingHeadWithPause(false);
        }
        videoPlaying = false;
      }
      LE_Dialog_Info* info = leDialogInfo;
      leDialogInfo = nullptr;
      if (info) {
        info->FinishedInfo();
      }
      break;
    }
    case HUD_DialogPanel::Move::None:
      break;
  }
}

}  // namespace ug
