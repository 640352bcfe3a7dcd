#pragma once
// An information popup (the HUD's, LEInfoPopupHooks): one or two texts with a picture, or an
// explainer video that holds the game while it plays. The event finishes when the
// player has closed the popup and it has left the screen.
#include <cstdint>
#include <optional>
#include <string>

#include "game/level/LE.h"

namespace ug {

class LEInfoPopupHooks;

class LE_Dialog_Info : public LE {
 public:
  enum class InfoType : int32_t {
    None = 0,
    Lantern = 1,
    LanternSlot = 2,
    Tower = 3,
    TowerLevel = 4,
    ManaBoost = 5,
    Menu_Lantern = 6,
    Menu_Quest = 7,
    Menu_Challenge = 8,
    Menu_LanternUpgrade = 9,
    Menu_Store = 10,
    VideoExplainer = 11,
  };

  explicit LE_Dialog_Info(const GDLEItem& data);
  void PostLoad() override;
  void PreRun() override;
  void Running() override;

  const std::optional<std::string>& GetText1() const { return text1; }
  const std::optional<std::string>& GetText2() const { return text2; }
  // Package paths of the picture and the video, when there is one.
  const std::optional<std::string>& GetSprite() const { return sprite; }
  const std::optional<std::string>& GetVideoClip() const { return videoClip; }
  bool IsInfoType(InfoType it) const { return iType == it; }
  // The popup has left the screen.
  void FinishedInfo() { SetStatus(LEStatus::Finished); }

  InfoType iType = InfoType::None;
  int32_t iId = 0;
  std::optional<std::string> text1, text2, sprite, videoClip;

 private:
  LEInfoPopupHooks* popup_ = nullptr;  // the HUD's, taken at load
};

}  // namespace ug
