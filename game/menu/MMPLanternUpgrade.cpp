/*
 * Lets the player put currency, or a watched video, into one lantern and shows the resulting stats
 * beforehand. Init ties the popup to a lantern, picks the control group for its upgrade type and
 * takes a working copy of the balance. Plus and minus move amounts between amountAvailable and
 * amountToApply, and Refresh redraws everything from those counts without touching the player's
 * data. Apply makes the real payment and closes the popup. The video path goes through WatchAd to
 * UpgradeLanternWithAdSuccessful, adds one step and stays open. Init has to run before the buttons
 * are used.
 */
#include "game/menu/MMPLanternUpgrade.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/level/WeaponSystemString.h"
#include "game/core/GameEngine.h"
#include "game/data/GDTypes.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMLanternArt.h"
#include "game/menu/MMLanternPane.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"
#include "game/services/AdManager.h"
#include "game/ui/VRectTransform.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;
using engine::Vector2;

constexpr float BoxW = 480, BoxH = 720;

// The anchor is also handed to Place as its last argument, so an element anchored to an edge is
// offset from that same edge.
engine::Label* Placed(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at, float textSize,
                      engine::TextAlignV alignV = engine::TextAlignV::Middle) {
  GameObject* go = Rect(name, parent);
  RectOf(go)->Place(anchor, size, at, anchor);
  return Text(go, "Text", textSize, engine::TextAlignH::Center, alignV);
}

// With a key, the text is a suffix added to the translation each time it is made; without one, it
// is the whole label. The suffix is captured as a bare pointer, so it must outlive the binding, as
// string literals do.
engine::Button* PlacedButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at,
                             engine::Color colour, float textSize, std::function<void()> press, const char* key,
                             const char* text = nullptr) {
  engine::Label* l = nullptr;
  engine::Button* b = Button(name, parent, colour, textSize, std::move(press), &l);
  RectOf(&b->gameObject())->Place(anchor, size, at, anchor);
  if (key) MMLocalisedText::Bind(l, key, text ? std::function<std::string(const std::string&)>(
                                                    [text](const std::string& t) { return t + text; })
                                              : nullptr);
  else if (text) l->text = text;
  // Accent buttons are bright, so they get dark lettering; this has to follow the creation of the
  // label.
  if (colour == AccentColour) l->color = DarkText;
  return b;
}

// Without a game engine there is no ad service to ask, and the answer is false.
bool CanShowVideo() {
  GameEngine* ge = GameEngine::Instance();
  return ge && ge->Ads().CanShowRewardVideo();
}

}  // namespace

MMPLanternUpgrade* MMPLanternUpgrade::Create(GameObject* parent, MainMenu2* menu) {
  GameObject* root = Rect("LanternUpgradePopUp", parent);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);
  auto* p = root->AddComponent<MMPLanternUpgrade>();
  p->menu = menu;
  GameObject* box = Panel("Box", root, PanelColour);
  RectOf(box)->Place({0.5f, 0.5f}, {BoxW, BoxH});
  p->vRT = AddZoom(box, 0.85f, 0.85f, 0.22f, false);
  // Hiding ends here: the root, with its dimmed backdrop, stays active until the box has zoomed
  // out.
  p->vRT->onTransitionOutEnd += [root] { root->SetActive(false); };

  GameObject* img = Rect("Lantern", box);
  RectOf(img)->Place({0.5f, 1}, {120, 120}, {0, -16}, {0.5f, 1});
  p->LanternImage = img->AddComponent<engine::Image>();
  p->LanternImage->preserveAspect = true;
  p->title = Placed(box, "Title", {0.5f, 1}, {BoxW - 30, 50}, {0, -142}, 32);
  p->title->color = GoldText;
  p->info = Placed(box, "Info", {0.5f, 1}, {BoxW - 40, 150}, {0, -198}, 22, engine::TextAlignV::Top);
  p->totalNum = Placed(box, "Total", {0.5f, 1}, {BoxW - 40, 44}, {0, -354}, 30);

  p->PaperGoldGroup = Rect("PaperGold", box);
  RectOf(p->PaperGoldGroup)->Place({0.5f, 0}, {BoxW - 40, 250}, {0, 18}, {0.5f, 0});
  GameObject* pg = p->PaperGoldGroup;
  p->availableNum = Placed(pg, "Available", {0.5f, 1}, {BoxW - 40, 40}, {0, 0}, 24);
  p->availableNum->color = engine::Color(0.75f, 0.85f, 0.78f, 1);
  p->ButtonMinus = PlacedButton(pg, "Minus", {0, 1}, {92, 72}, {0, -50}, ButtonColour, 40, [p] { p->Decrement(); },
                                nullptr, "\u2212");
  p->usingNum = Placed(pg, "Using", {0.5f, 1}, {220, 72}, {0, -50}, 32);
  p->ButtonPlus = PlacedButton(pg, "Plus", {1, 1}, {92, 72}, {0, -50}, ButtonColour, 40, [p] { p->Increament(); },
                               nullptr, "+");
  p->ButtonCancel = PlacedButton(pg, "Cancel", {0, 0}, {200, 78}, {0, 0}, MutedColour, 28, [p] { p->Cancel(); },
                                 "~MenuCancel");
  p->ButtonApply = PlacedButton(pg, "Apply", {1, 0}, {200, 78}, {0, 0}, AccentColour, 28, [p] { p->Apply(); },
                                "~LanternUpgradeApply");

  p->AdsGroup = Rect("Ads", box);
  RectOf(p->AdsGroup)->Place({0.5f, 0}, {BoxW - 40, 250}, {0, 18}, {0.5f, 0});
  p->ButtonWatchAd = PlacedButton(p->AdsGroup, "WatchAd", {0.5f, 0}, {320, 78}, {0, 100}, AccentColour, 28,
                                  [p] { p->WatchAd(); }, "~LanternWatchAd", " <sprite=31>");
  p->ButtonAdClose = PlacedButton(p->AdsGroup, "Close", {0.5f, 0}, {220, 78}, {0, 0}, MutedColour, 28,
                                  [p] { p->Cancel(); }, "~MenuClose");
  // Built inactive, since there is no lantern to show before Init.
  root->SetActive(false);
  return p;
}

// Keeps pointers to the lantern and its card, not copies, so both must stay alive while the popup
// can still use them. The card may be null, in which case AfterUpgrade has nothing to tell.
void MMPLanternUpgrade::Init(PDGDLanternItem& pdgdli, MMLanternInventoryItem* mmlii) {
  pdgdLanternItem = &pdgdli;
  theLanternMenuItem = mmlii;
  const PDPack* pd = PlayerData();
  if (!pd || !pdgdli.gdData || !pdgdli.pdData) return;
  const GDLanternItem& gd = *pdgdli.gdData;
  upgType = gd.UpgradeRequiredType;
  const auto type = static_cast<LanternUpgradeType>(upgType);
  // 1. The currency's controls.
  if (type == LanternUpgradeType::Ads) {
    Show(PaperGoldGroup, false);
    Show(AdsGroup, true);
    amountAvailable = 1;
    stepAmount = 1;
    const bool ready = CanShowVideo();
    // A lantern at its maximum cannot take another video, even if one is ready.
    ButtonWatchAd->interactable = pdgdli.pdData->UpgradeApplied < gd.UpgradeMax && ready;
    // The offer is reported either way, with the flag telling whether a video was ready.
    GameEngineAnalytic::AdOffer(ready, "LanternUpgrade");
  } else if (type == LanternUpgradeType::Gold || type == LanternUpgradeType::Paper) {
    Show(AdsGroup, false);
    Show(PaperGoldGroup, true);
    // This is a working copy of the balance. The steps draw on it, and the real currency changes
    // in Apply.
    amountAvailable = type == LanternUpgradeType::Gold ? pd->Gold.Value() : pd->Paper.Value();
    stepAmount = type == LanternUpgradeType::Gold ? IncStepGold : IncStepPaper;
  } else {
    // An unknown type gets no controls and zero amounts, so nothing can be chosen or paid.
    engine::LogError("Upgrade Type hasn't been assigned yet!!");
    Show(AdsGroup, false);
    Show(PaperGoldGroup, false);
    amountAvailable = 0;
    stepAmount = 0;
  }
  // 2. The lantern.
  LanternImage->sprite = MMLanternArt::Lantern(gd.ElementType);
  // These counts must be set before Refresh, which computes the buttons, totals and preview from
  // them.
  amountToApply = 0;
  amountApplied = pdgdli.pdData->UpgradeApplied;
  maxAmount = gd.UpgradeMax;
  const LocalisationManager* loc = LocalisationManager::instance;
  SetText(title, loc ? loc->GetText(gd.Id) : std::to_string(gd.Id));
  Refresh();
}

void MMPLanternUpgrade::Refresh() {
  // Plus stops at the lantern's maximum or when the balance is used up: with 30 applied, 20 chosen
  // and a maximum of 50 it is off.
  ButtonPlus->interactable = amountToApply + amountApplied < maxAmount && amountAvailable > 0;
  ButtonMinus->interactable = amountToApply > 0;
  ButtonApply->interactable = amountToApply > 0;
  const char* sprite = MMLanternInventoryItem::CurrencySprite(upgType);
  SetText(availableNum, TrF("~LanternUpgradeHave", engine::StringFormat("{0:N0}{1}", amountAvailable, sprite)));
  SetText(usingNum, engine::StringFormat("{0:N0}{1}", amountToApply, sprite));
  SetText(totalNum, engine::StringFormat("{0:N0} / {1:N0}", amountToApply + amountApplied, maxAmount));
  if (pdgdLanternItem && pdgdLanternItem->gdData) {
    // The upgraded values go into a local item, so a choice that is cancelled leaves the lantern's
    // data unchanged.
    GDLanternItem preview;
    WeaponSystemString::WeaponStructUpgradedValue(*pdgdLanternItem->gdData, amountToApply + amountApplied, preview);
    WeaponSystemString::WeaponStructToStringDecimal(infoString, *pdgdLanternItem->gdData, preview);
    SetText(info, infoString);
  }
}

void MMPLanternUpgrade::Increament() {
  // The step is the smallest of the room left, the normal step and the balance. With a maximum of
  // 250, 245 applied, nothing chosen, a step of 10 and 80 available, it is 5. At the maximum or
  // with no balance it is 0 and nothing moves.
  const int32_t step = std::min(maxAmount - amountApplied - amountToApply, std::min(stepAmount, amountAvailable));
  if (step > 0) {
    amountAvailable -= step;
    amountToApply += step;
  }
  Refresh();
}

void MMPLanternUpgrade::Decrement() {
  // Takes back at most what was chosen, so 5 chosen with a step of 10 goes to 0. What leaves one
  // count enters the other, which keeps their sum equal to the balance read in Init.
  const int32_t step = std::min(amountToApply, stepAmount);
  if (step > 0) {
    amountToApply -= step;
    amountAvailable += step;
  }
  Refresh();
}

bool MMPLanternUpgrade::Apply() {
  PDManager* pdm = PlayerManager();
  if (!pdm || !pdgdLanternItem || !pdgdLanternItem->pdData || amountToApply <= 0) return false;
  PDPack& pd = pdm->GetData();
  const auto type = static_cast<LanternUpgradeType>(upgType);
  // Types other than gold and paper have no currency here and end in the denied branch below.
  ProtectedInt* currency = type == LanternUpgradeType::Gold    ? &pd.Gold
                           : type == LanternUpgradeType::Paper ? &pd.Paper
                                                               : nullptr;
  // Checked against the real balance, as the copy from Init may be out of date by now.
  if (!currency || currency->Value() < amountToApply) {
    if (menu) menu->PlayDenied();
    return false;
  }
  if (menu) menu->PlayConfirm();
  const int32_t paid = amountToApply;
  // The lantern and the currency are both changed before the save, so one save holds the upgrade
  // together with its payment.
  pdgdLanternItem->pdData->UpgradeApplied = std::min(amountApplied + paid, maxAmount);
  pdgdLanternItem->UpdateData();
  currency->Add(-paid);
  pdm->Save();
  GameEngineAnalytic::LanternUpgrade(upgType, paid, pdgdLanternItem->pdData->Id);
  if (menu) menu->UpdateEnergyPaperGold();
  // Runs once the lantern's data has been updated, because the pane is told to react to the change
  // here.
  AfterUpgrade();
  amountApplied = pdgdLanternItem->pdData->UpgradeApplied;
  amountToApply = 0;
  Hide();
  return true;
}

void MMPLanternUpgrade::AfterUpgrade() {
  // Passes on just the lantern's id; without a card or its pane the call does nothing.
  if (theLanternMenuItem && theLanternMenuItem->pane && pdgdLanternItem && pdgdLanternItem->pdData)
    theLanternMenuItem->pane->LanternChanged(pdgdLanternItem->pdData->Id);
}

void MMPLanternUpgrade::Cancel() {
  if (menu) menu->PlayConfirm();
  Hide();
}

void MMPLanternUpgrade::WatchAd() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge) return;
  // Blocks a second tap while the video is under way. UpgradeLanternWithAdSuccessful decides
  // afterwards whether the button comes back.
  ButtonWatchAd->interactable = false;
  // The menu pointer is captured separately so that the callback can compare it with the current
  // menu before touching any member of this popup.
  MainMenu2* m = menu;
  ge->WatchAd([this, m](bool result) {
    // The menu may have been left while the video played.
    if (m && MainMenu2::instance == m) UpgradeLanternWithAdSuccessful(result);
  });
}

void MMPLanternUpgrade::UpgradeLanternWithAdSuccessful(bool result) {
  PDManager* pdm = PlayerManager();
  if (result && pdm && pdgdLanternItem && pdgdLanternItem->pdData) {
    PDLanternItem& own = *pdgdLanternItem->pdData;
    // One video is one step, capped at the maximum: 4 of 5 becomes 5, and 5 stays 5.
    own.UpgradeApplied = std::min(own.UpgradeApplied + 1, maxAmount);
    pdgdLanternItem->UpdateData();
    pdm->Save();
    // Refresh reads this count and not the lantern's record, so it has to follow the record first.
    amountApplied = own.UpgradeApplied;
    GameEngineAnalytic::AdShown("LanternUpgrade");
    GameEngineAnalytic::LanternUpgrade(upgType, 1, own.Id);
    AfterUpgrade();
    Refresh();
  }
  // Also reached after a failed or aborted video, so the player can try again if another one is
  // ready.
  if (pdgdLanternItem && pdgdLanternItem->pdData)
    ButtonWatchAd->interactable = pdgdLanternItem->pdData->UpgradeApplied < maxAmount && CanShowVideo();
  if (GameEngine* ge = GameEngine::Instance()) ge->EnableNormalGameSnapShoot();
}

}  // namespace ug
