/*
 * Builds three canvases and copies the state of the HUD and its HUD_Menu onto them in each
 * LateUpdate. Build makes the whole tree once, hidden panes included; Sync then only switches
 * objects on and off, scales panes and sets colours and texts. The canvases stack by sortingOrder:
 * the fader at 15, the menu at 28 and the marker at 50, so the menu stays visible over a fade.
 * Presses travel the other way, through the buttons to the HUD.
 */
#include "game/hud/HUD_MenuView.h"

#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Menu.h"
#include "game/hud/HUD_ViewParts.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEEngineHost.h"
#include "game/localisation/LocalisationManager.h"
#include "game/ui/LabelTextInitialiser.h"

namespace ug {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using HUD_ViewParts::ButtonColour;
using HUD_ViewParts::Fill;
using HUD_ViewParts::PanelColour;
using HUD_ViewParts::Placed;
using HUD_ViewParts::QuietColour;
using HUD_ViewParts::Rect;
using HUD_ViewParts::SetText;
using HUD_ViewParts::Show;
using HUD_ViewParts::TextColour;

constexpr float PaneWidth = 460, PaneHeight = 560;
const Color SlotColour(0.16f, 0.20f, 0.18f, 1.0f);
// Lantern tiles by element (none, earth, fire, water, special) until the art has pictures.
const Color ElementColours[] = {Color(0.92f, 0.90f, 0.75f, 1), Color(0.45f, 0.75f, 0.35f, 1),
                                Color(0.95f, 0.50f, 0.20f, 1), Color(0.35f, 0.60f, 0.95f, 1),
                                Color(0.70f, 0.50f, 0.95f, 1)};

std::string Tr(const char* key) {
  return LocalisationManager::Text(key);
}

// Wrapping lets a long translation break inside the given width instead of running out of the
// pane.
engine::Label* Text(GameObject* parent, const char* name, Vector2 size, Vector2 at, float fontSize) {
  engine::Label* l = HUD_ViewParts::TopText(parent, name, size, at, fontSize, TextColour);
  l->wrap = true;
  return l;
}

// Starts inactive; Sync turns a pane on once it is shown with a scale above 0.
GameObject* Pane(GameObject* parent, const char* name, const char* titleKey) {
  GameObject* pane = Placed(name, parent, {0.5f, 0.5f}, {PaneWidth, PaneHeight}, {0, 0});
  Fill(pane, HUD_ViewParts::PanelColour, true);
  Localise(Text(pane, "Title", {PaneWidth, 70}, {0, -24}, 42), titleKey);
  pane->SetActive(false);
  return pane;
}

}  // namespace

HUD_MenuView* HUD_MenuView::Build(GameObject& parent, LEManagerHUD* hud) {
  GameObject* root = GameObject::Create("HUD_MenuView", &parent.transform());
  root->AddComponent<engine::RectTransform>();
  auto* view = root->AddComponent<HUD_MenuView>();
  view->hud_ = hud;

  // The fader over the level and its bar, under the dialogue box and the screens.
  view->faderCanvas = Rect("Fader", root);
  view->faderCanvas->GetComponent<engine::RectTransform>()->Stretch();
  view->faderCanvas->AddComponent<engine::Canvas>()->sortingOrder = 15;
  GameObject* fade = Rect("Image", view->faderCanvas);
  fade->GetComponent<engine::RectTransform>()->Stretch();
  // Built opaque black; the Sync at the end of Build hides its canvas or sets the real alpha.
  view->fader = Fill(fade, Color(0, 0, 0, 1));
  // The tamper marker: a small square in the top left corner, above everything.
  GameObject* markerCanvas = Rect("TamperMarker", root);
  markerCanvas->GetComponent<engine::RectTransform>()->Stretch();
  markerCanvas->AddComponent<engine::Canvas>()->sortingOrder = 50;
  GameObject* marker = Placed("Image", markerCanvas, {0, 1}, {14, 14}, {4, -4}, {0, 1});
  view->tamperMarker = Fill(marker, Color(1, 0, 0, 1));
  marker->SetActive(false);

  view->menuCanvas = Rect("PauseMenu", root);
  view->menuCanvas->GetComponent<engine::RectTransform>()->Stretch();
  view->menuCanvas->AddComponent<engine::Canvas>()->sortingOrder = 28;
  // Taps on the menu's graphics need this raycaster; the fader and marker canvases are given none,
  // as they are only looked at.
  view->menuCanvas->AddComponent<engine::GraphicRaycaster>();
  view->backdrop = Rect("Backdrop", view->menuCanvas);
  view->backdrop->GetComponent<engine::RectTransform>()->Stretch();
  Fill(view->backdrop, Color(0, 0, 0, 0.5f), true);

  auto button = [view](GameObject* pane, const char* name, const char* key, Vector2 size, Vector2 at,
                       Color colour) {
    // Passes the address of the member hud_, not its value, so the view must stay alive as long as
    // a button may read it.
    view->buttons.push_back(HUD_ViewParts::MakeButton(pane, name, size, at, colour, TextColour, 32, &view->hud_));
    Localise(view->buttons.back().label, key);
  };

  view->mainPane = Pane(view->menuCanvas, "Main", "~PauseTitle");
  for (int i = 0; i < 5; ++i) {
    // Offsets run from -160 to 160 in steps of 80; tiles 64 wide leave gaps of 16 and span 384 of
    // the pane's 460.
    GameObject* tile = Placed("Lantern", view->mainPane, {0.5f, 1}, {64, 64}, {(i - 2) * 80.0f, -120}, {0.5f, 1});
    view->lanterns[static_cast<size_t>(i)] = Fill(tile, SlotColour);
  }
  view->lanternPower = Text(view->mainPane, "Power", {PaneWidth - 40, 80}, {0, -200}, 24);
  // Steps of 92 between buttons 76 high leave 16 between them.
  button(view->mainPane, "menu.resume", "~PauseResume", {320, 76}, {0, 220}, ButtonColour);
  button(view->mainPane, "menu.restart", "~PauseRestart", {320, 76}, {0, 128}, QuietColour);
  button(view->mainPane, "menu.quit", "~PauseQuit", {320, 76}, {0, 36}, QuietColour);

  view->restartPane = Pane(view->menuCanvas, "Restart", "~PauseRestartAsk");
  // Shares its place with the Avail text of the energy group below, so Sync must not show both.
  view->restartFree = Text(view->restartPane, "Free", {PaneWidth - 40, 60}, {0, -130}, 28);
  Localise(view->restartFree, "~PauseRestartFree");
  view->energyGroup = Rect("Energy", view->restartPane);
  view->energyGroup->GetComponent<engine::RectTransform>()->Stretch();
  view->energyAvail = Text(view->energyGroup, "Avail", {PaneWidth - 40, 50}, {0, -130}, 30);
  view->energyRequire = Text(view->energyGroup, "Require", {PaneWidth - 40, 50}, {0, -190}, 30);
  button(view->restartPane, "menu.restart.ok", "~PauseConfirm", {190, 76}, {-105, 36}, ButtonColour);
  button(view->restartPane, "menu.restart.cancel", "~PauseCancel", {190, 76}, {105, 36}, QuietColour);

  view->quitPane = Pane(view->menuCanvas, "Quit", "~PauseQuitAsk");
  view->quitEnergyInfo = Text(view->quitPane, "Energy", {PaneWidth - 40, 90}, {0, -130}, 28);
  Localise(view->quitEnergyInfo, "~PauseQuitEnergy");
  button(view->quitPane, "menu.quit.ok", "~PauseConfirm", {190, 76}, {-105, 36}, ButtonColour);
  button(view->quitPane, "menu.quit.cancel", "~PauseCancel", {190, 76}, {105, 36}, QuietColour);

  view->Sync();
  return view;
}

void HUD_MenuView::LateUpdate() {
  Sync();
}

void HUD_MenuView::Sync() {
  // Fader and tamper marker.
  const bool fading = hud_ && hud_->faderActive;
  Show(faderCanvas, fading);
  if (fading) {
    // Both factors scale the alpha: 0.5 times 0.8 gives 0.4.
    fader->color = Color(0, 0, 0, hud_->fadeAlpha * hud_->faderAlpha);
  }
  const bool tampered = hud_ && hud_->tamperMarkerShown;
  Show(&tamperMarker->gameObject(), tampered);
  if (tampered) {
    const std::optional<engine::Color> colour = HUD_Links::HostOf(hud_ ? hud_->Runner() : HUD_Links::RunnerOf(*this)).TamperColour();
    tamperMarker->color = colour.value_or(Color(1, 0, 0, 1));
  }

  const HUD_Menu* menu = hud_ ? hud_->hudMenu : nullptr;
  const bool up = menu && hud_->pauseMenuShown;
  Show(menuCanvas, up);
  // A hidden menu keeps what it last drew; the first Sync with the menu up brings it in line
  // again.
  if (!up) {
    return;
  }
  HUD_ViewParts::ShowButtons(buttons, hud_);
  // A pane at scale 0 is switched off rather than drawn at no size; z stays 1 because only the
  // flat size changes.
  auto pane = [](GameObject* go, bool shown, float scale) {
    Show(go, shown && scale > 0);
    go->transform().SetLocalScale(Vector3(scale, scale, 1));
  };
  pane(mainPane, menu->mainPaneShown, menu->mainPaneScale);
  pane(restartPane, menu->restartPaneShown, menu->restartPaneScale);
  pane(quitPane, menu->quitPaneShown, menu->quitPaneScale);
  // Relies on the pane() calls above having set the flag; the contents of a hidden pane are not
  // updated.
  if (mainPane->activeSelf()) {
    for (int i = 0; i < 5; ++i) {
      const HUD_Menu::LanternImage& img = menu->lanternImages[static_cast<size_t>(i)];
      engine::Image* tile = lanterns[static_cast<size_t>(i)];
      Show(&tile->gameObject(), img.shown);
      // -1 covers a sprite not yet set and an empty slot; atoi gives 0 for text that is no number,
      // and both end in SlotColour.
      const int id = img.sprite.empty() || img.sprite == "LanternSlot" ? -1 : std::atoi(img.sprite.c_str());
      // The ten-thousands digit picks the element, wrapped to the five colours: 20013 gives 2, the
      // fire colour, and 70013 gives 7, which wraps to 2 as well.
      tile->color = id > 0 ? ElementColours[(id / 10000) % 10 % 5] : SlotColour;
    }
    Show(&lanternPower->gameObject(), menu->lanternPowerTextShown);
    SetText(lanternPower, menu->LanternPowerText);
  }
  if (restartPane->activeSelf()) {
    // While energy is not on show neither appears; otherwise energyGroupShown picks between the
    // price and the free note.
    Show(energyGroup, menu->canShowEnergy && menu->energyGroupShown);
    Show(&restartFree->gameObject(), menu->canShowEnergy && !menu->energyGroupShown);
    SetText(energyAvail, engine::StringFormat(Tr("~PauseEnergyHave"), menu->EnergyAvailText));
    SetText(energyRequire, engine::StringFormat(Tr("~PauseEnergyCost"), menu->EnergyRequireText));
  }
  if (quitPane->activeSelf()) {
    // canShowEnergy is tested here too because RefreshQuitInfo leaves the note's flag untouched
    // while it is false.
    Show(&quitEnergyInfo->gameObject(), menu->canShowEnergy && menu->quitEnergyInfoTextShown);
  }
}

}  // namespace ug
