/*
 * Builds two canvases once, one for the dialogue box and one for the info popup, and then copies
 * state from HUD_Dialog and HUD_DialogInfo into them. Bind stores the sources, builds the tree on
 * its first call and syncs at once; after that LateUpdate calls Sync. Taps go the other way,
 * through button callbacks that call Dismiss on the bound source. Text and positions are copied on
 * each Sync while the source is visible, but names and pictures are redone only when they differ
 * from the last ones shown.
 */
#include "game/hud/HUD_DialogView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/fx/PortraitArt.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/ui/LabelTextInitialiser.h"

namespace ug {

namespace {

using engine::Color;
using engine::Vector2;

// These sizes depend on each other: the face rests at BarRest + BarHeight = 174, the talking
// head's name tab starts at FaceSize + 10 = 160, and Slide hides everything at -(BarHeight +
// FaceSize) = -300.
constexpr float BarWidth = 500, BarHeight = 150, BarRest = 24, FaceSize = 150;
// Room made at set-up in the texts the view copies each frame, so a line or a picture
// path up to this long shows in play without allocating (a longer one still shows).
constexpr size_t TextRoom = 512;
const Color BarColour(0.08f, 0.12f, 0.10f, 0.88f);
const Color TextColour(0.96f, 0.94f, 0.86f, 1);
const Color NameColour(1.0f, 0.84f, 0.40f, 1);
// Face pictures until the art has portraits: one tint per face index.
const Color FaceColours[] = {Color(0.93f, 0.72f, 0.35f, 1), Color(0.45f, 0.72f, 0.55f, 1),
                             Color(0.62f, 0.50f, 0.80f, 1)};

// Gives each node its RectTransform straight away, which is why callers use GetComponent on it
// without a null test. A null parent makes a node with no parent.
engine::GameObject* Node(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->AddComponent<engine::RectTransform>();
  return go;
}

engine::Label* AddLabel(engine::GameObject* parent, const char* name, float size) {
  engine::GameObject* go = Node(name, parent);
  go->GetComponent<engine::RectTransform>()->Stretch(24, 16, 24, 16);
  auto* label = go->AddComponent<engine::Label>();
  label->text.reserve(TextRoom);
  label->fontSize = size;
  label->color = TextColour;
  return label;
}

// A bar along the bottom edge that is the dialogue's skip button.
engine::RectTransform* AddBar(engine::GameObject* canvas, const char* name, HUD_Dialog** box,
                              engine::Label** label) {
  engine::GameObject* bar = Node(name, canvas);
  auto* rt = bar->GetComponent<engine::RectTransform>();
  rt->Place({0.5f, 0}, {BarWidth, BarHeight}, {0, BarRest}, {0.5f, 0});
  bar->AddComponent<engine::Image>()->color = BarColour;
  // Captures the address of the view's box_ member, not its value. The bars may be built by a Bind
  // that brings only the popup, while box_ is still null; a box bound later is then picked up
  // without touching the button. The view must therefore outlive this callback.
  bar->AddComponent<engine::Button>()->onClick.Add([box] {
    if (HUD_Dialog* dialog = *box) {
      HUD_Buttons::TapCommand(HUD_Buttons::Command::Dismiss, [dialog] { dialog->Dismiss(); });
    }
  });
  *label = AddLabel(bar, "Text", 30);
  return rt;
}

// The speaker's name on a tab riding on a bar's top edge, `x` from its left.
engine::GameObject* AddNameTab(engine::RectTransform* bar, float x, engine::Label** name) {
  engine::GameObject* tab = Node("Name", &bar->gameObject());
  tab->GetComponent<engine::RectTransform>()->Place({0, 1}, {230, 46}, {x, 0}, {0, 0});
  tab->AddComponent<engine::Image>()->color = BarColour;
  *name = AddLabel(tab, "Name", 28);
  (*name)->gameObject().GetComponent<engine::RectTransform>()->Stretch(14, 2, 14, 2);
  (*name)->alignV = engine::TextAlignV::Middle;
  (*name)->color = NameColour;
  // Starts hidden; Sync turns on the one tab that fits the line's kind once there is a speaker.
  tab->SetActive(false);
  return tab;
}

// Shows a picture on an image: the portrait of `key` when the art is in use, else the
// flat colour.
void ShowPicture(engine::Image* image, const std::string& key, Color flat) {
  const PortraitArt* art = PortraitArt::Current();
  std::shared_ptr<engine::Sprite> sprite = art ? art->Sprite(key) : nullptr;
  // The image's colour is reset along with the sprite, so a real picture does not keep the flat
  // tint of the one before it, and a missing picture does not keep the old sprite.
  image->sprite = sprite;
  image->color = sprite ? Color(1.0f) : flat;
}

// Slides a bar between below the screen (t = 0) and its resting place (t = 1).
void Slide(engine::RectTransform* rt, float t, float restY) {
  // Far enough down to hide a bar and the face above it. With restY 24, t = 0.5 gives -300 + 324 *
  // 0.5 = -138, and t = 1 gives exactly 24. Only y changes: x and the size are read back from the
  // transform, so the face keeps its place at the left.
  const float hidden = -BarHeight - FaceSize;
  rt->Place({0.5f, 0}, rt->sizeDelta(), {rt->anchoredPosition().x, hidden + (restY - hidden) * t}, {0.5f, 0});
}

}  // namespace

HUD_DialogView* HUD_DialogView::Ensure(LEManager& runner) {
  LEManagerHUD* hud = LEManagerHUD::Of(runner);
  engine::GameObject& host = hud ? hud->gameObject() : runner.gameObject();
  HUD_DialogView* view = host.GetComponentInChildren<HUD_DialogView>(true);
  if (!view) {
    view = engine::GameObject::Create("HUD_DialogView", &host.transform())->AddComponent<HUD_DialogView>();
  }
  view->runner_ = &runner;
  return view;
}

// A null argument means "leave that source as it is", so the box and the popup can be bound by
// separate calls in either order.
void HUD_DialogView::Bind(HUD_Dialog* box, HUD_DialogInfo* popup) {
  if (box) {
    box_ = box;
    // The speakers' names looked up now (a missing one's stand-in is made once).
    for (const std::string& key : box->SpeakerNames) {
      LocalisationManager::TextRef(key);
    }
  }
  if (popup) {
    popup_ = popup;
  }
  if (!dialogCanvas) {
    Build();
  }
  Sync();
}

void HUD_DialogView::Build() {
  dialogCanvas = Node("DialogCanvas", &gameObject());
  dialogCanvas->GetComponent<engine::RectTransform>()->Stretch();
  dialogCanvas->AddComponent<engine::Canvas>()->sortingOrder = 20;
  dialogCanvas->AddComponent<engine::GraphicRaycaster>();
  voBar = AddBar(dialogCanvas, "VOTextBar", &box_, &voLabel);
  thBar = AddBar(dialogCanvas, "THTextBar", &box_, &thLabel);
  // The talking head's name tab sits right of the face; a voice-over's at the bar's left.
  thNameTab = AddNameTab(thBar, FaceSize + 10, &thName);
  voNameTab = AddNameTab(voBar, 0, &voName);
  engine::GameObject* face = Node("THSprite", dialogCanvas);
  thFace = face->GetComponent<engine::RectTransform>();
  // x is -250 + 75 = -175, which lines the face's left edge up with the bar's, and y is 24 + 150 =
  // 174, the bar's top edge.
  thFace->Place({0.5f, 0}, {FaceSize, FaceSize}, {-BarWidth * 0.5f + FaceSize * 0.5f, BarRest + BarHeight},
                {0.5f, 0});
  thFaceImage = face->AddComponent<engine::Image>();

  popupCanvas = Node("InfoCanvas", &gameObject());
  popupCanvas->GetComponent<engine::RectTransform>()->Stretch();
  // One above the dialogue canvas's 20, so the popup is drawn over the dialogue when both are up.
  popupCanvas->AddComponent<engine::Canvas>()->sortingOrder = 21;
  popupCanvas->AddComponent<engine::GraphicRaycaster>();
  engine::GameObject* panel = Node("Panel", popupCanvas);
  popupPanel = panel->GetComponent<engine::RectTransform>();
  // The children are stacked by hand in the 560 height. Measured from the top, the title takes 20
  // to 80, the picture 90 to 270, the body 285 to 445 and the close button 466 to 536. Changing
  // one height means moving those below it.
  popupPanel->Place({0.5f, 0.5f}, {460, 560});
  panel->AddComponent<engine::Image>()->color = BarColour;
  engine::GameObject* title = Node("Text1", panel);
  title->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {420, 60}, {0, -20}, {0.5f, 1});
  popupText1 = title->AddComponent<engine::Label>();
  popupText1->text.reserve(TextRoom);
  popupText1->fontSize = 38;
  popupText1->alignH = engine::TextAlignH::Center;
  popupText1->color = TextColour;
  engine::GameObject* picture = Node("Picture", panel);
  picture->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {240, 180}, {0, -90}, {0.5f, 1});
  popupPicture = picture->AddComponent<engine::Image>();
  popupPicture->preserveAspect = true;
  popupPicture->color = FaceColours[1];
  engine::GameObject* body = Node("Text2", panel);
  body->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {420, 160}, {0, -285}, {0.5f, 1});
  popupText2 = body->AddComponent<engine::Label>();
  popupText2->text.reserve(TextRoom);
  popupText2->fontSize = 28;
  popupText2->color = TextColour;
  popupClose = Node("Close", panel);
  popupClose->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {220, 70}, {0, 24}, {0.5f, 0});
  popupClose->AddComponent<engine::Image>()->color = Color(0.95f, 0.55f, 0.15f, 1);
  // popup_ is read at the time of the press, so a popup bound after the build is the one that gets
  // dismissed.
  popupClose->AddComponent<engine::Button>()->onClick.Add([this] {
    if (HUD_DialogInfo* popup = popup_) {
      HUD_Buttons::TapCommand(HUD_Buttons::Command::Dismiss, [popup] { popup->Dismiss(); });
    }
  });
  engine::Label* ok = AddLabel(popupClose, "OK", 32);
  Localise(ok, "~DialogOK");
  ok->alignH = engine::TextAlignH::Center;
  ok->alignV = engine::TextAlignV::Middle;
  ok->color = Color(0.15f, 0.08f, 0.02f, 1);
  // The speakers' tabs get their text initialisers now; a new speaker only changes the key.
  Localise(thName, "");
  Localise(voName, "");
  shownSpeaker_.reserve(TextRoom);
  shownPicture_.reserve(TextRoom);
}

// Falls back in steps: an index outside TalkingHeadImages, such as -1 for no face, gives an empty
// key; a catalogue entry gives its path; otherwise the image name itself is the key. It returns a
// reference, so the empty result is a static string.
const std::string& HUD_DialogView::FaceKey(int face) const {
  static const std::string none;
  if (!box_ || face < 0 || static_cast<size_t>(face) >= box_->TalkingHeadImages.size()) {
    return none;
  }
  const std::string& key = box_->TalkingHeadImages[static_cast<size_t>(face)];
  const GDAssetSprite* sprites = runner_ ? runner_->Host().GetSpriteCatalogue() : nullptr;
  const std::string* path = sprites ? sprites->GetAsset(key) : nullptr;
  return path ? *path : key;
}

void HUD_DialogView::LateUpdate() {
  Sync();
}

void HUD_DialogView::Sync() {
  if (!dialogCanvas) {
    return;
  }
  const bool boxUp = box_ && box_->IsVisible();
  if (dialogCanvas->activeSelf() != boxUp) {
    dialogCanvas->SetActive(boxUp);
  }
  if (boxUp) {
    auto mirror = [](engine::RectTransform* bar, engine::Label* label, const LEDialogPanel& panel,
                     const LEDialogLabel& text, float restY) {
      if (bar->gameObject().activeSelf() != panel.active) {
        bar->gameObject().SetActive(panel.active);
      }
      // Position and text are refreshed even for a bar that is switched off, so it is already in
      // step when its panel becomes active.
      Slide(bar, panel.t, restY);
      label->text = text.text;
      label->maxVisibleCharacters = text.maxVisibleCharacters;
    };
    mirror(voBar, voLabel, box_->VOTextBarRT, box_->VOText, BarRest);
    mirror(thBar, thLabel, box_->THTextBarRT, box_->THText, BarRest);
    if (thFace->gameObject().activeSelf() != box_->THSpriteRT.active) {
      thFace->gameObject().SetActive(box_->THSpriteRT.active);
    }
    Slide(thFace, box_->THSpriteRT.t, BarRest + BarHeight);
    const std::string& speaker = box_->SpeakerKey();
    const bool th = box_->isTH;
    for (engine::GameObject* tab : {thNameTab, voNameTab}) {
      // The second test pairs each tab with its kind of line: with th true, thNameTab gives true
      // == true and shows while voNameTab gives false == true and hides; with th false they swap.
      // An empty speaker hides both.
      const bool on = !speaker.empty() && (tab == thNameTab) == th;
      if (tab->activeSelf() != on) {
        tab->SetActive(on);
      }
    }
    // Both tabs get the new name although one is hidden, so the same speaker going from a
    // voice-over to a talking head needs no further lookup. An empty speaker leaves the old names
    // in the hidden tabs but is remembered, so the next speaker is localised afresh.
    if (speaker != shownSpeaker_) {
      shownSpeaker_ = speaker;
      if (!speaker.empty()) {
        Localise(thName, speaker);
        Localise(voName, speaker);
      }
    }
    const int face = box_->shownFace;
    if (face != shownFace_) {
      shownFace_ = face;
      // The remainder keeps the index within the three FaceColours, so face 4 uses colour 1.
      // Negative faces are sent to colour 0 first, because -1 % 3 is -1 in C++ and would index
      // before the array.
      ShowPicture(thFaceImage, FaceKey(face), FaceColours[face >= 0 ? face % 3 : 0]);
    }
  }
  const bool popupUp = popup_ && popup_->IsVisible();
  if (popupCanvas->activeSelf() != popupUp) {
    popupCanvas->SetActive(popupUp);
  }
  if (popupUp) {
    const float s = popup_->PanelRT.t;
    // The popup grows in place instead of sliding: at t = 0.5 the 460 by 560 panel is drawn at 230
    // by 280, with its children scaled along.
    popupPanel->gameObject().transform().SetLocalScale(engine::Vector3(s, s, 1));
    popupText1->text = popup_->GUIText1.text;
    popupText2->text = popup_->GUIText2.text;
    // One node serves for both picture and video. A video has no shownSprite, so it goes on with
    // the empty key.
    popupPicture->gameObject().SetActive(popup_->GUIImageActive || popup_->GUIVideoImageActive);
    static const std::string noPicture;
    const std::string& picture = popup_->shownSprite ? *popup_->shownSprite : noPicture;
    if (picture != shownPicture_) {
      shownPicture_ = picture;
      ShowPicture(popupPicture, picture, FaceColours[1]);
    }
    // Follows active alone, so the button stays drawn while the panel leaves, although Hide has
    // already made it refuse presses.
    popupClose->SetActive(popup_->GUISkipButton.active);
  }
}

}  // namespace ug
