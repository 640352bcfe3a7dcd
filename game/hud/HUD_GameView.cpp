/*
 * Draws the in-level bar, its buttons, the next-wave hint and the pause sign from the state
 * HUD_Game keeps. Build creates the whole tree once, and Sync then copies texts, scales and
 * visibility into it on each LateUpdate, so nothing here decides game state. Presses go the other
 * way, through HUD_Buttons to the runner or the level's HUD, and their effect is seen when a later
 * Sync reads the changed state. The score is the exception among the figures: it is read straight
 * from the runner's economy.
 */
#include "game/hud/HUD_GameView.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/fx/IconSprites.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/HUD_ViewParts.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/ui/LabelTextInitialiser.h"

namespace ug {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

using HUD_ViewParts::Rect;
using HUD_ViewParts::SetText;
using HUD_ViewParts::Show;

constexpr float BarHeight = 78;
const Color BarColour(0.05f, 0.11f, 0.08f, 0.78f);
const Color ButtonColour(0.28f, 0.62f, 0.30f, 0.95f);
const Color SpeedColour(0.16f, 0.30f, 0.22f, 0.92f);

engine::Label* Text(GameObject* parent, float size, engine::TextAlignH align) {
  return HUD_ViewParts::Text(parent, "Text", size, align);
}

// An icon and its figure, left-anchored in the bar at x.
engine::Label* Stat(GameObject* bar, const char* name, float x, const std::shared_ptr<engine::Sprite>& icon) {
  // The icon takes the first 46 units and the figure starts at 48. The boxes of neighbouring stats
  // overlap, so it is the length of the text, not the box, that keeps them apart; check the
  // spacing in Build before enlarging a font or moving a stat.
  GameObject* stat = Rect(name, bar);
  stat->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {150, 56}, {x, 0}, {0, 0.5f});
  GameObject* iconObject = Rect("Icon", stat);
  iconObject->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {46, 46}, {0, 0}, {0, 0.5f});
  auto* image = iconObject->AddComponent<engine::Image>();
  image->sprite = icon;
  image->preserveAspect = true;
  // The icon is only decoration, so it is kept out of the raycasts that find what was tapped.
  image->raycastTarget = false;
  GameObject* figure = Rect("Figure", stat);
  figure->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {100, 56}, {48, 0}, {0, 0.5f});
  return Text(figure, 30, engine::TextAlignH::Left);
}

// A button at the bottom right; its label is the text of `labelKey`.
GameObject* Button(GameObject* parent, const char* name, const char* labelKey, Vector2 size, Vector2 at,
                   Color colour, std::function<void()> press) {
  GameObject* go = Rect(name, parent);
  go->GetComponent<engine::RectTransform>()->Place({1, 0}, size, at, {1, 0});
  go->AddComponent<engine::Image>()->color = colour;
  auto* button = go->AddComponent<engine::Button>();
  button->onClick += std::move(press);
  Localise(Text(go, 30, engine::TextAlignH::Center), labelKey);
  // Starts hidden; Sync switches it on when the game bar's flags ask for it.
  go->SetActive(false);
  return go;
}

}  // namespace

// The view holds on to game and runner without copying their state, so both must stay valid while
// it syncs or its buttons can be pressed. A null game hides everything, and with a null runner the
// score stays blank and the wave and speed buttons do nothing.
HUD_GameView* HUD_GameView::Build(GameObject& parent, HUD_Game* game, LEManager* runner) {
  GameObject* root = GameObject::Create("HUD_GameView", &parent.transform());
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 5;
  root->AddComponent<engine::GraphicRaycaster>();
  auto* view = root->AddComponent<HUD_GameView>();
  view->canvas = root;
  view->game_ = game;
  view->runner_ = runner;

  auto icons = IconSprites::Build();
  GameObject* bar = Rect("Bar", root);
  view->bar = bar;
  bar->GetComponent<engine::RectTransform>()->Place({0.5f, 1}, {540, BarHeight}, {0, 0}, {0.5f, 1});
  // These anchors and offsets replace the fixed 540 width given above: the bar stretches across
  // the whole parent and hangs BarHeight down from its top edge.
  bar->GetComponent<engine::RectTransform>()->anchorMin = {0, 1};
  bar->GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
  bar->GetComponent<engine::RectTransform>()->offsetMin = {0, -BarHeight};
  bar->GetComponent<engine::RectTransform>()->offsetMax = {0, 0};
  bar->AddComponent<engine::Image>()->color = BarColour;
  // Three stats and the score share the bar left of the pause button: a two-digit trunk
  // ends before the mana icon, four-digit mana (an idle player's pool passes 1000)
  // before the wave icon, and the wave's figure ("10/12" at most) before a five-digit
  // score begins.
  view->trunkLabel = Stat(bar, "Trunk", 14, icons->sprites[IconSprites::Heart]);
  view->manaLabel = Stat(bar, "Mana", 104, icons->sprites[IconSprites::Mana]);
  view->waveLabel = Stat(bar, "Wave", 232, icons->sprites[IconSprites::Wave]);
  GameObject* score = Rect("Score", bar);
  // The box ends 84 from the right edge. The pause button covers 14 to 78 from that edge, so 6
  // units stay free between them.
  score->GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {100, 56}, {-84, 0}, {1, 0.5f});
  // The pause button at the bar's right end; it is not part of the bar, so it stays
  // while the bar is hidden.
  view->pauseButton = Rect("Pause", root);
  // The pivot is at half height and the offset is half the bar, so the button sits centred on the
  // bar although it is a child of the root.
  view->pauseButton->GetComponent<engine::RectTransform>()->Place({1, 1}, {64, 60}, {-14, -BarHeight * 0.5f},
                                                                  {1, 0.5f});
  view->pauseButton->AddComponent<engine::Image>()->color = SpeedColour;
  // The runner and its HUD are looked up at the press, not captured here, so the tap uses whatever
  // the view holds at that moment.
  view->pauseButton->AddComponent<engine::Button>()->onClick += [view] {
    if (LEManagerHUD* hud = LEManagerHUD::Of(view->runner_)) {
      HUD_Buttons::Tap(hud, "pause");
    }
  };
  Localise(Text(view->pauseButton, 30, engine::TextAlignH::Center), "~HUDPause");
  view->scoreLabel = Text(score, 26, engine::TextAlignH::Right);
  view->scoreLabel->color = Color(1.0f, 0.86f, 0.42f, 1.0f);

  // This button and the two speed buttons share the same bottom right corner. That works because
  // HUD_Game::SetNextButtonPanel raises just one of their three flags at a time; showing two
  // together would stack them.
  view->nextWaveButton = Button(root, "NextWave", "~HUDNextWave", {200, 72}, {-20, 24}, ButtonColour, [view] {
    if (LEManager* runner = view->runner_) {
      HUD_Buttons::TapCommand(HUD_Buttons::Command::NextWave, [runner] { runner->OnNextWaveButton(); });
    }
  });
  // Each speed button names the speed in force: "x1" switches to x2, "x2" back to x1.
  view->speedUpButton = Button(root, "SpeedUp", "~HUDSpeedNormal", {96, 72}, {-20, 24}, SpeedColour, [view] {
    if (LEManager* runner = view->runner_) {
      HUD_Buttons::TapCommand(HUD_Buttons::Command::SpeedUp, [runner] { runner->OnSpeedUpButton(); });
    }
  });
  view->speedNormButton = Button(root, "SpeedNorm", "~HUDSpeedUp", {96, 72}, {-20, 24}, SpeedColour, [view] {
    if (LEManager* runner = view->runner_) {
      HUD_Buttons::TapCommand(HUD_Buttons::Command::SpeedNormal, [runner] { runner->OnSpeedNormButton(); });
    }
  });
  // The hint sits just over the next-wave button and takes no taps.
  view->nextWaveHint = HUD_ViewParts::Placed("NextWaveHint", root, {1, 0}, {300, 44}, {-20, 102}, {1, 0});
  HUD_ViewParts::Fill(view->nextWaveHint, BarColour);
  Localise(Text(view->nextWaveHint, 26, engine::TextAlignH::Center), "~HUDNextWaveHint");
  view->nextWaveHint->SetActive(false);
  // The pause sign: two bars in a dark square below the bar's middle.
  view->pauseSign = HUD_ViewParts::Placed("PauseSign", root, {0.5f, 1}, {120, 120}, {0, -(BarHeight + 24)}, {0.5f, 1});
  HUD_ViewParts::Fill(view->pauseSign, BarColour);
  // With a width of 20 and centres at -18 and 18, the bars cover -28 to -8 and 8 to 28, leaving a
  // gap of 16.
  for (float x : {-18.0f, 18.0f})
    HUD_ViewParts::Fill(HUD_ViewParts::Placed("Bar", view->pauseSign, {0.5f, 0.5f}, {20, 70}, {x, 0}),
                        HUD_ViewParts::TextColour);
  view->pauseSign->SetActive(false);
  // Fills the labels and visibility at once, so the tree is already correct before the first
  // LateUpdate.
  view->Sync();
  return view;
}

void HUD_GameView::LateUpdate() {
  Sync();
}

void HUD_GameView::Sync() {
  const bool visible = game_ && game_->IsVisible();
  // A hidden top bar takes only the bar with it. The labels are still updated below, so they are
  // current when the script shows the bar again.
  Show(bar, visible && game_->TopBarShown());
  if (!visible) {
    Show(pauseButton, false);
    Show(nextWaveButton, false);
    Show(speedUpButton, false);
    Show(speedNormButton, false);
    Show(nextWaveHint, false);
    Show(pauseSign, false);
    // Leaving here also protects the lines below, which use game_ without a check: it may be null
    // when visible is false.
    return;
  }
  SetText(trunkLabel, game_->TrunkHPDisplay);
  SetText(manaLabel, game_->ManaDisplay);
  SetText(waveLabel, game_->WaveDisplay);
  manaLabel->transform().SetLocalScale(engine::Vector3(game_->manaLabelScale, game_->manaLabelScale, 1));
  waveLabel->transform().SetLocalScale(engine::Vector3(game_->waveLabelScale, game_->waveLabelScale, 1));
  // Rounded to the nearest whole number, and blank until it reaches 1: a score of 0.4 shows
  // nothing, 0.5 shows 1.
  const long score = runner_ ? std::lround(runner_->Economy().Score()) : 0;
  SetText(scoreLabel, score > 0 ? std::to_string(score) : "");
  const LEManagerHUD* hud = LEManagerHUD::Of(runner_);
  // The pause button follows the HUD's own rule and not the next-button panel, so it can stay up
  // while that panel is inactive.
  Show(pauseButton, hud && hud->ButtonShown("pause"));
  const bool panel = game_->nextButtonPanelActive;
  Show(nextWaveButton, panel && game_->nextWaveButtonShown);
  Show(speedUpButton, panel && game_->speedUpButtonShown);
  Show(speedNormButton, panel && game_->speedNormButtonShown);
  Show(nextWaveHint, game_->NextWaveHintShown());
  Show(pauseSign, game_->pauseSignShown);
}

}  // namespace ug
