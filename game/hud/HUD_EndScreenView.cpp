/*
 * Builds the on-screen objects for the end-of-level result, the rewards, the energy top-up and the
 * simulated video, and keeps them up to date. Build makes the whole tree once; after that
 * LateUpdate calls Sync, which reads the HUD's end screen, reward pane and top-up and the ad
 * service, then sets visibility, texts, scales and colours from them. Data flows one way: Sync
 * writes nothing back to those screens. Fixed labels are filled by Localise when the language
 * changes, while texts that hold figures are set in Sync.
 */
#include "game/hud/HUD_EndScreenView.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/platform/AdService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_EndScreen.h"
#include "game/hud/HUD_EndScreenReward.h"
#include "game/hud/HUD_EnergyTopup.h"
#include "game/hud/HUD_Links.h"
#include "game/hud/HUD_ViewParts.h"
#include "game/hud/LEManagerHUD.h"
#include "game/localisation/LocalisationManager.h"
#include "game/services/AdManager.h"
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

constexpr float PanelWidth = 480, PanelHeight = 700;
const Color Backdrop(0.0f, 0.0f, 0.0f, 0.55f);
const Color StarEarned(1.0f, 0.80f, 0.22f, 1.0f);
const Color StarEmpty(0.30f, 0.34f, 0.30f, 1.0f);
const Color AdColour(0.90f, 0.52f, 0.16f, 0.97f);
const Color Gold(1.0f, 0.86f, 0.42f, 1.0f);

std::string Tr(const char* key) {
  return LocalisationManager::Text(key);
}

engine::Label* Text(GameObject* parent, const char* name, Vector2 size, Vector2 at, float fontSize,
                    engine::TextAlignH align = engine::TextAlignH::Center) {
  return HUD_ViewParts::TopText(parent, name, size, at, fontSize, TextColour, align);
}

}  // namespace

// Takes the rank index that InitScene clamps to 0 to 8: 1 gives "D", 8 gives "SSSS". Index 0 and
// anything outside the range give an empty text, so the table is never read past its end.
const char* RankLetters(int rank) {
  static const char* const letters[] = {"", "D", "C", "B", "A", "S", "SS", "SSS", "SSSS"};
  return rank >= 0 && rank < 9 ? letters[rank] : "";
}

HUD_EndScreenView* HUD_EndScreenView::Build(GameObject& parent, LEManagerHUD* hud) {
  GameObject* root = GameObject::Create("HUD_EndScreenView", &parent.transform());
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>()->sortingOrder = 30;  // over the game, under dialogues' video
  root->AddComponent<engine::GraphicRaycaster>();
  auto* view = root->AddComponent<HUD_EndScreenView>();
  view->canvas = root;
  // Set before the first button is made: MakeButton is given the address of this field, not its
  // value, so the field must outlive the buttons.
  view->hud_ = hud;

  // The name is the button's key: Find looks it up in Localise and Sync, so a renamed button must
  // be changed there too, or its label is no longer set.
  auto button = [view](GameObject* parent, const char* name, Vector2 size, Vector2 at, Color colour) {
    view->buttons.push_back(HUD_ViewParts::MakeButton(parent, name, size, at, colour, TextColour, 30, &view->hud_));
  };

  // The dimmed level behind; it also takes the taps meant for the level.
  view->backdrop = Rect("Backdrop", root);
  view->backdrop->GetComponent<engine::RectTransform>()->Stretch();
  Fill(view->backdrop, Backdrop, true);

  // ---- result ----
  view->resultPanel = Placed("Result", root, {0.5f, 0.5f}, {PanelWidth, PanelHeight}, {0, 0});
  Fill(view->resultPanel, PanelColour);
  view->title = Text(view->resultPanel, "Title", {PanelWidth, 70}, {0, -24}, 44);
  view->starGroup = Placed("Stars", view->resultPanel, {0.5f, 1}, {PanelWidth, 120}, {0, -100}, {0.5f, 1});
  for (int i = 0; i < 3; ++i) {
    GameObject* slot = Placed("Slot", view->starGroup, {0.5f, 0.5f}, {70, 70}, {(i - 1) * 120.0f, 0});
    // Turned by 45 degrees, the square slot stands on its corner as a diamond; the star is its
    // child and turns with it.
    slot->transform().SetLocalEulerAngles(Vector3(0, 0, 45));
    Fill(slot, StarEmpty);
    GameObject* star = Placed("Star", slot, {0.5f, 0.5f}, {70, 70}, {0, 0});
    // The filled star lies over the dim slot, so hiding it leaves the empty place visible.
    view->stars[static_cast<size_t>(i)] = Fill(star, StarEarned);
  }
  view->scoreGroup = Placed("Scores", view->resultPanel, {0.5f, 1}, {PanelWidth - 60, 200}, {0, -240}, {0.5f, 1});
  for (int i = 0; i < 4; ++i) {
    // Rows at 0, -48, -96 and -144 hold game, HP, bonus and total. Name and value share one box,
    // and their alignment keeps them at opposite ends.
    const float y = -i * 48.0f;
    view->scoreNames[static_cast<size_t>(i)] =
        Text(view->scoreGroup, "Name", {PanelWidth - 60, 44}, {0, y}, 28, engine::TextAlignH::Left);
    view->scoreValues[static_cast<size_t>(i)] =
        Text(view->scoreGroup, "Value", {PanelWidth - 60, 44}, {0, y}, 32, engine::TextAlignH::Right);
  }
  view->scoreValues[3]->color = Gold;
  view->rankGroup = Placed("Rank", view->resultPanel, {0.5f, 1}, {PanelWidth, 110}, {0, -450}, {0.5f, 1});
  view->rank = HUD_ViewParts::Text(view->rankGroup, "Text", 84, engine::TextAlignH::Center);
  view->rank->color = Gold;
  view->energyBar = Text(view->resultPanel, "Energy", {PanelWidth, 44}, {0, -560}, 30);
  // Shares its height and part of its width with the two buttons below. That works because the end
  // screen raises winNextButtonShown only after a win and the menu and retry flags only after a
  // loss.
  button(view->resultPanel, "end.continue", {300, 80}, {0, 30}, ButtonColour);
  button(view->resultPanel, "end.menu", {190, 80}, {-110, 30}, QuietColour);
  button(view->resultPanel, "end.retry", {210, 80}, {110, 30}, ButtonColour);

  // ---- rewards ----
  view->rewardPanel = Placed("Reward", root, {0.5f, 0.5f}, {PanelWidth, PanelHeight}, {0, 0});
  Fill(view->rewardPanel, PanelColour);
  view->itemGroup = Rect("Item", view->rewardPanel);
  view->itemGroup->GetComponent<engine::RectTransform>()->Stretch();
  view->itemTitle = Text(view->itemGroup, "Title", {PanelWidth, 70}, {0, -40}, 42);
  GameObject* picture = Placed("Picture", view->itemGroup, {0.5f, 1}, {200, 200}, {0, -140}, {0.5f, 1});
  view->itemPicture = Fill(picture, Color(0.45f, 0.72f, 0.55f, 1));
  view->itemPictureIcon = HUD_ViewParts::Text(picture, "Icon", 120, engine::TextAlignH::Center);
  view->itemName = Text(view->itemGroup, "Name", {PanelWidth - 40, 110}, {0, -370}, 34);
  view->itemName->wrap = true;
  button(view->itemGroup, "reward.item", {320, 80}, {0, 40}, ButtonColour);

  view->amountGroup = Rect("Amounts", view->rewardPanel);
  view->amountGroup->GetComponent<engine::RectTransform>()->Stretch();
  view->earnedTitle = Text(view->amountGroup, "Title", {PanelWidth, 70}, {0, -40}, 40);
  view->gold = Text(view->amountGroup, "Gold", {PanelWidth, 70}, {0, -120}, 56);
  view->paper = Text(view->amountGroup, "Paper", {PanelWidth, 70}, {0, -195}, 56);
  view->multiplier = Text(view->amountGroup, "Multiplier", {PanelWidth, 70}, {0, -270}, 44);
  view->multiplier->color = Gold;
  // These four hang on the panel and not on the amount group, so hiding that group does not hide
  // them; their visibility is left to ShowButtons.
  button(view->rewardPanel, "reward.ad", {360, 80}, {0, 250}, AdColour);
  button(view->rewardPanel, "reward.next", {360, 80}, {0, 140}, ButtonColour);
  button(view->rewardPanel, "reward.menu", {170, 72}, {-95, 40}, QuietColour);
  button(view->rewardPanel, "reward.replay", {170, 72}, {95, 40}, QuietColour);

  // ---- energy top-up ----
  view->topupPanel = Placed("Topup", root, {0.5f, 0.5f}, {440, 420}, {0, 0});
  Fill(view->topupPanel, Color(0.10f, 0.10f, 0.16f, 0.98f), true);
  view->topupTitle = Text(view->topupPanel, "Title", {440, 60}, {0, -24}, 38);
  view->topupText = Text(view->topupPanel, "Text", {400, 90}, {0, -96}, 28);
  view->topupText->wrap = true;
  view->topupGold = Text(view->topupPanel, "Gold", {200, 60}, {-100, -200}, 36);
  view->topupEnergy = Text(view->topupPanel, "Energy", {200, 60}, {100, -200}, 36);
  button(view->topupPanel, "topup.ok", {190, 76}, {-100, 30}, ButtonColour);
  button(view->topupPanel, "topup.cancel", {190, 76}, {100, 30}, QuietColour);

  // ---- the simulated video ----
  view->videoOverlay = Rect("Video", root);
  view->videoOverlay->GetComponent<engine::RectTransform>()->Stretch();
  Fill(view->videoOverlay, Color(0.02f, 0.02f, 0.04f, 1.0f), true);
  view->videoText = Text(view->videoOverlay, "Text", {500, 200}, {0, -380}, 44);
  view->videoText->wrap = true;
  button(view->videoOverlay, "ad.close", {240, 80}, {0, 120}, QuietColour);

  // Brings panels and labels in line with the current state at once, without waiting for the first
  // LateUpdate.
  view->Sync();
  return view;
}

// Runs on every Sync but does its work only when the text index differs from the stored one, so
// the fixed labels are not looked up each frame.
void HUD_EndScreenView::Localise() {
  const LocalisationManager* loc = LocalisationManager::instance;
  const std::string language = loc ? std::to_string(loc->TextIndex()) : "";
  if (language == language_) {
    return;
  }
  language_ = language;
  // Each name must match one given in Build; a name that Find does not know is skipped. The retry
  // and video buttons are absent because Sync composes their labels with a price or a multiplier.
  const std::pair<const char*, const char*> labels[] = {
      {"end.continue", "~EndContinue"}, {"end.menu", "~EndMenu"},         {"reward.item", "~RewardTapOn"},
      {"reward.next", "~RewardNextLevel"}, {"reward.menu", "~EndMenu"},  {"reward.replay", "~RewardReplay"},
      {"topup.ok", "~TopupOK"},         {"topup.cancel", "~TopupCancel"}, {"ad.close", "~AdVideoClose"}};
  for (const auto& [name, key] : labels) {
    if (ViewButton* b = Find(name)) {
      // The ug:: prefix is needed: inside this class the plain name finds the member function,
      // which takes no arguments.
      ug::Localise(b->label, key);
    }
  }
  // Row 1 is left out, because its header carries the HP figures and comes ready from the end
  // screen.
  ug::Localise(scoreNames[0], "~EndScoreGame");
  ug::Localise(scoreNames[2], "~EndScoreBonus");
  ug::Localise(scoreNames[3], "~EndScoreTotal");
  ug::Localise(topupTitle, "~TopupTitle");
}

void HUD_EndScreenView::LateUpdate() {
  Sync();
}

void HUD_EndScreenView::Sync() {
  const HUD_EndScreen* end = hud_ ? hud_->hudEnd : nullptr;
  const HUD_EnergyTopup* topup = hud_ ? hud_->hudEnergyTopup : nullptr;
  const AdManager* adManager = HUD_Links::HostOf(hud_ ? hud_->Runner() : nullptr).GetAds();
  // The cast gives null for an ad service of another type, and the overlay then stays hidden; it
  // belongs to the local, simulated video only.
  const engine::LocalAdService* ads =
      adManager ? dynamic_cast<const engine::LocalAdService*>(adManager->Service()) : nullptr;
  const bool endUp = end && end->IsVisible();
  const bool topupUp = topup && topup->IsOpen();
  const bool videoUp = endUp && ads && ads->Playing();
  Show(backdrop, endUp || topupUp);
  Localise();
  HUD_ViewParts::ShowButtons(buttons, hud_);
  Show(resultPanel, endUp && !end->rewardPaneShown);
  const HUD_EndScreenReward* reward = end ? end->RewardPane : nullptr;
  // The null test on reward matters further down too: the block for this panel reads reward
  // unchecked, relying on the panel being active only when reward exists.
  Show(rewardPanel, endUp && end->rewardPaneShown && reward && reward->isShown);
  Show(topupPanel, topupUp);
  Show(videoOverlay, videoUp);
  if (videoUp) {
    // Rounded up, so 4.2 s left reads as 5 and the last second reads as 1 until it has run out.
    SetText(videoText, engine::StringFormat(Tr("~AdVideoPlaying"),
                                            static_cast<int>(std::ceil(ads->RemainingSeconds()))));
  }
  if (topupUp) {
    const float s = topup->panelScale;
    topupPanel->transform().SetLocalScale(Vector3(s, s, 1));
    SetText(topupText, topup->EnergyTopupText);
    SetText(topupGold, topup->GoldText);
    SetText(topupEnergy, topup->EnergyText);
    topupGold->transform().SetLocalPosition(Vector3(topup->goldOffsetX * 24.0f, 0, 0));
  }
  // Comes after the top-up block, since the top-up has to be drawn without an end screen as well.
  if (!endUp) {
    return;
  }
  if (resultPanel->activeSelf()) {
    SetText(title, Tr(end->hasWon ? "~EndWinTitle" : "~EndLoseTitle"));
    Show(starGroup, end->starGroupShown);
    for (int i = 0; i < 3; ++i) {
      const size_t s = static_cast<size_t>(i);
      engine::Image* star = stars[s];
      Show(&star->gameObject(), i < end->starCount);
      star->transform().SetLocalScale(Vector3(end->starScale[s], end->starScale[s], 1));
      star->color = Color(StarEarned.r, StarEarned.g, StarEarned.b, end->starAlpha[s]);
    }
    Show(scoreGroup, end->scoreGroupShown);
    SetText(scoreNames[1], end->HPScoreHeader);
    SetText(scoreValues[0], end->GameScore);
    SetText(scoreValues[1], end->HPScore);
    SetText(scoreValues[2], end->BonusScore);
    SetText(scoreValues[3], end->TotalScore);
    Show(rankGroup, end->rankGroupShown);
    SetText(rank, RankLetters(end->rankIdx));
    rank->transform().SetLocalScale(Vector3(end->rankScale, end->rankScale, 1));
    Show(&energyBar->gameObject(), end->energyGroupShown);
    SetText(energyBar, "<sprite=4> " + end->EnergyTextBar);
    if (ViewButton* retry = Find("end.retry")) {
      // The price goes on the button only while energy is in use; a free retry gets the plain
      // text.
      SetText(retry->label, end->energyGroupShown
                                ? engine::StringFormat(Tr("~EndRetryEnergy"), end->RetryEnergyText)
                                : Tr("~EndRetry"));
    }
  }
  if (rewardPanel->activeSelf()) {
    Show(itemGroup, reward->itemShown);
    // The last pane: what was earned, or just the level's title when nothing was.
    Show(amountGroup, reward->leaveButtonsShown);
    SetText(earnedTitle, Tr(reward->goldAndPaperShown ? "~RewardEarned" : "~EndWinTitle"));
    Show(&gold->gameObject(), reward->goldAndPaperShown);
    Show(&paper->gameObject(), reward->goldAndPaperShown);
    Show(&multiplier->gameObject(), reward->goldAndPaperShown && reward->textMultiplierShown);
    if (reward->itemShown) {
      SetText(itemTitle, reward->TextTitleName);
      SetText(itemName, reward->TextItemName);
      Show(&itemPicture->gameObject(), reward->imageItemShown);
      // Only the energy icon has a glyph here; for other sprites the plain coloured picture
      // remains.
      SetText(itemPictureIcon, reward->imageItemSprite == "EnergyIcon" ? "<sprite=4>" : "");
    }
    if (reward->goldAndPaperShown) {
      SetText(gold, reward->TextGold);
      SetText(paper, reward->TextPaper);
      SetText(multiplier, reward->TextMultiplier);
      multiplier->transform().SetLocalScale(Vector3(reward->multiplierScale, reward->multiplierScale, 1));
      if (ViewButton* ad = Find("reward.ad")) {
        // Repeats the multiplier on the button, for example x2.5, as set when the video was
        // offered.
        SetText(ad->label, "<sprite=31> " + Tr("~RewardWatchAd") + " " + reward->TextMultiplier);
      }
    }
  }
}

}  // namespace ug
