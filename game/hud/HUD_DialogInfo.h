#pragma once
// The information popup: shows an info event's texts with a picture, or an explainer
// video that stays almost still until the panel is fully up and then plays while the
// game waits. The close button (Hide) takes the panel away; once it has left the
// screen the event is told.
//
// Scripted players and tests: IsWaitingForDismiss() is true once the close button can
// be pressed, and Dismiss() presses it.
#include <string>

#include "engine/scene/Component.h"
#include "game/level/LEDialogPanel.h"
#include "game/level/LEHUDHooks.h"

namespace ug {

class LEManager;
class LE_Dialog_Info;

class HUD_DialogInfo : public engine::Component, public LEInfoPopupHooks {
 public:
  static constexpr const char* ClassName = "HUD_DialogInfo";
  static constexpr float VideoStillSpeed = 0.01f;

  // The level's popup, made under the runner's HUD when it has none yet; null without a runner.
  static HUD_DialogInfo* Ensure(LEManager& runner);
  static HUD_DialogInfo* Of(const LEManager& runner);

  void InitDialog(LE_Dialog_Info* dInfo) override;
  // Room for an info event's texts (asked at load by each one), so showing it copies
  // them without allocating.
  void MakeRoomFor(const LE_Dialog_Info& dInfo) override;
  void Hide();

  bool IsVisible() const { return isVisible; }
  bool IsWaitingForDismiss() const { return isVisible && GUISkipButton.active && GUISkipButton.interactable; }
  // The player's press on the close button; false while it cannot be pressed.
  bool Dismiss();

  void Update() override;
  void ManualUpdate(float unscaledDeltaTime);

  // ---- scene-set ----
  LEDialogPanel PanelRT;
  LEDialogLabel GUIText1, GUIText2;
  LEDialogButton GUISkipButton;
  // The picture and the video surface: what they show and whether they are on. The
  // picture's and the video's paths are the info event's own (it lives as long as the
  // level); null: none.
  bool GUIImageActive = false, GUIVideoImageActive = false;
  const std::string* shownSprite = nullptr;

  // ---- the video player ----
  const std::string* videoClip = nullptr;
  bool videoPlaying = false;
  float videoPlaybackSpeed = 1;
  float videoTime = 0;  // seconds played

  // ---- state ----
  LE_Dialog_Info* leDialogInfo = nullptr;
  bool isVisible = false;
  bool isVideo = false;

 private:
  LEManager* Runner() const;
  LEManager* runner_ = nullptr;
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
