/*
 * Builds the menu's widgets in layers: Rect makes an object with a rect transform, Panel adds an
 * image to it, and Button puts a click handler and a Text label on a Panel. The setters take a
 * null target and do nothing, so callers need not check for widgets they lack. AddZoom attaches a
 * show and hide transition to a finished layout. MMLocalisedText ties a label to a translation key
 * by subscribing to language changes, and ends that subscription in its destructor.
 */
#include "game/menu/MenuUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/localisation/LocalisationManager.h"
#include "game/player/PDManager.h"
#include "game/ui/VRectTransform.h"

namespace ug {

namespace MenuUI {

using engine::Color;

const Color Backdrop(0.06f, 0.13f, 0.10f, 1.0f);
const Color PanelColour(0.09f, 0.17f, 0.13f, 1.0f);
const Color CardColour(0.14f, 0.27f, 0.19f, 1.0f);
const Color BarColour(0.04f, 0.09f, 0.07f, 0.92f);
const Color ButtonColour(0.24f, 0.46f, 0.30f, 1.0f);
const Color AccentColour(0.95f, 0.62f, 0.18f, 1.0f);
const Color MutedColour(0.30f, 0.34f, 0.32f, 1.0f);
const Color TextColour(0.96f, 0.94f, 0.86f, 1.0f);
const Color DarkText(0.15f, 0.08f, 0.02f, 1.0f);
const Color GoldText(1.0f, 0.84f, 0.38f, 1.0f);
const Color Color_On(1, 1, 1, 1);
const Color Color_Off(1, 1, 1, 0.5f);
const Color StarOn(1, 1, 1, 1);
const Color StarOff(1, 1, 1, 0.2f);

// A null parent creates the object without a parent transform.
engine::GameObject* Rect(const char* name, engine::GameObject* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->AddComponent<engine::RectTransform>();
  return go;
}

engine::RectTransform* RectOf(engine::GameObject* go) { return go ? go->GetComponent<engine::RectTransform>() : nullptr; }

engine::GameObject* Panel(const char* name, engine::GameObject* parent, Color colour) {
  engine::GameObject* go = Rect(name, parent);
  go->AddComponent<engine::Image>()->color = colour;
  return go;
}

engine::Label* Text(engine::GameObject* parent, const char* name, float size, engine::TextAlignH align,
                    engine::TextAlignV alignV) {
  engine::GameObject* go = Rect(name, parent);
  RectOf(go)->Stretch();
  auto* l = go->AddComponent<engine::Label>();
  l->fontSize = size;
  l->alignH = align;
  l->alignV = alignV;
  l->color = TextColour;
  // The label fills its parent, so as a raycast target it would lie over the image of the button
  // it belongs to.
  l->raycastTarget = false;
  return l;
}

engine::Button* Button(const char* name, engine::GameObject* parent, Color colour, float textSize,
                       std::function<void()> press, engine::Label** label) {
  engine::GameObject* go = Panel(name, parent, colour);
  auto* b = go->AddComponent<engine::Button>();
  // An empty `press` is not subscribed; the caller can add handlers to onClick later.
  if (press) b->onClick += std::move(press);
  engine::Label* l = Text(go, "Label", textSize);
  l->wrap = false;
  if (label) *label = l;
  return b;
}

engine::GameObject* Canvas(const char* name, engine::GameObject* parent, int order) {
  engine::GameObject* go = Rect(name, parent);
  RectOf(go)->Stretch();
  go->AddComponent<engine::Canvas>()->sortingOrder = order;
  // Takes the pointer input for the graphics on this canvas.
  go->AddComponent<engine::GraphicRaycaster>();
  return go;
}

engine::Label* LabelOf(engine::Button* button) {
  return button ? button->gameObject().GetComponentInChildren<engine::Label>(true) : nullptr;
}

engine::Label* Star(engine::GameObject* parent, const char* name, float size) {
  engine::Label* l = Text(parent, name, size);
  l->text = "\u2605";
  l->wrap = false;
  return l;
}

void SetStar(engine::Graphic* star, bool on) {
  if (!star) return;
  const Color base(1.0f, 0.84f, 0.30f, 1.0f);
  // Only the alpha comes from StarOn or StarOff: a lit star has alpha 1, a dimmed one 0.2, both in
  // the same gold.
  star->color = Color(base.r, base.g, base.b, (on ? StarOn : StarOff).a);
}

void SetText(engine::Label* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

void Show(engine::GameObject* go, bool shown) {
  // Compares the object's own flag, so an object already switched on under a hidden parent is left
  // alone.
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetInteractable(engine::Button* button, bool on) {
  if (button) button->interactable = on;
}

// Call it once the layout of `go` is final, since the current rect is copied as the resting state;
// `go` must have a rect transform.
VUI::VRectTransform* AddZoom(engine::GameObject* go, float inScale, float outScale, float seconds,
                             bool disableOnHide) {
  auto* v = go->AddComponent<VUI::VRectTransform>();
  v->rectTrans = RectOf(go);
  v->TargetRectState.CopyFrom(*v->rectTrans);
  // Both end states start as copies of the resting state, so only the scale differs. With inScale
  // 0.8 the object grows from 0.8 to its resting scale without moving.
  v->InRectState = v->TargetRectState;
  v->OutRectState = v->TargetRectState;
  v->InRectState.scale = engine::Vector3(inScale, inScale, 1);
  v->OutRectState.scale = engine::Vector3(outScale, outScale, 1);
  v->TransitionIn.Duration = seconds;
  v->TransitionOut.Duration = seconds;
  // EaseOutBack overshoots the resting scale slightly before it settles.
  v->TransitionIn.UpdateEaseType(engine::EaseType::EaseOutBack);
  v->TransitionOut.UpdateEaseType(engine::EaseType::EaseInQuad);
  if (disableOnHide) v->VisibilityOnHide = VUI::VUVisibilityOnStartHide::DisableGameObject;
  return v;
}

std::string Tr(const std::string& key) { return LocalisationManager::Text(key); }

PDManager* PlayerManager() {
  GameEngine* ge = GameEngine::Instance();
  return ge ? ge->Player() : nullptr;
}

// Points at the manager's own data, not a copy, so changes made through it are changes to the
// player's data.
PDPack* PlayerData() {
  PDManager* pdm = PlayerManager();
  return pdm ? &pdm->GetData() : nullptr;
}

}  // namespace MenuUI

// `label` must not be null. The component sits on the label's own object, and each call adds
// another one.
MMLocalisedText* MMLocalisedText::Bind(engine::Label* label, std::string key,
                                       std::function<std::string(const std::string&)> format) {
  auto* t = label->gameObject().AddComponent<MMLocalisedText>();
  t->label = label;
  t->key = std::move(key);
  t->format = std::move(format);
  // The callback holds a raw pointer to the component, which is why the token is kept for the
  // destructor to unsubscribe with.
  t->token_ = LocalisationManager::AddLanguageChanged([t](const FontAsset&) { t->Apply(); });
  // Sets the text at once, without waiting for a language change.
  t->Apply();
  return t;
}

// Keeps the format and the subscription; only the key changes.
void MMLocalisedText::SetKey(std::string k) {
  key = std::move(k);
  Apply();
}

void MMLocalisedText::Apply() {
  if (!label) return;
  const std::string text = MenuUI::Tr(key);
  // The format receives the translated text, not the key, and runs again at every language change.
  MenuUI::SetText(label, format ? format(text) : text);
}

MMLocalisedText::~MMLocalisedText() {
  // A token of 0 means that nothing was subscribed.
  if (token_) LocalisationManager::RemoveLanguageChanged(token_);
  token_ = 0;
}

}  // namespace ug
