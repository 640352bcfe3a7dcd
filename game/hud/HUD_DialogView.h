#pragma once
// Draws the level's dialogue box and info popup with the UI toolkit: the voice-over
// bar, or the talking head's face and bar, sliding in from the bottom edge with the
// revealed text and the speaker's name on a tab over the bar; the popup's panel with its
// texts, picture and close button. Faces and pictures are painted from the portrait
// art when it is in use, else flat colours.
// Tapping a bar is the dialogue's skip tap, the close button closes the popup. The
// view only mirrors the state HUD_Dialog and HUD_DialogInfo keep.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace ug {

class HUD_Dialog;
class HUD_DialogInfo;
class LEManager;

class HUD_DialogView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_DialogView";
  // The level's view, made under the runner's HUD when it has none yet.
  static HUD_DialogView* Ensure(LEManager& runner);

  void Bind(HUD_Dialog* box, HUD_DialogInfo* popup);
  void LateUpdate() override;
  // Brings the drawn tree in line with the box and the popup.
  void Sync();

  // ---- the drawn tree (built on first Bind) ----
  engine::GameObject* dialogCanvas = nullptr;
  engine::GameObject* popupCanvas = nullptr;
  engine::RectTransform* voBar = nullptr;
  engine::Label* voLabel = nullptr;
  engine::GameObject* voNameTab = nullptr;  // the voice-over line's speaker, over the bar
  engine::Label* voName = nullptr;
  engine::RectTransform* thBar = nullptr;
  engine::Label* thLabel = nullptr;
  engine::GameObject* thNameTab = nullptr;  // the speaker's name, over the bar beside the face
  engine::Label* thName = nullptr;
  engine::RectTransform* thFace = nullptr;
  engine::Image* thFaceImage = nullptr;
  engine::RectTransform* popupPanel = nullptr;
  engine::Label* popupText1 = nullptr;
  engine::Label* popupText2 = nullptr;
  engine::Image* popupPicture = nullptr;
  engine::GameObject* popupClose = nullptr;

 private:
  void Build();
  // The face picture key of face index i (through the sprite catalogue when there is one).
  const std::string& FaceKey(int face) const;
  LEManager* runner_ = nullptr;  // the level the view was made for
  HUD_Dialog* box_ = nullptr;
  HUD_DialogInfo* popup_ = nullptr;
  std::string shownSpeaker_;
  int shownFace_ = -2;
  std::string shownPicture_ = "\x01";
};

}  // namespace ug
