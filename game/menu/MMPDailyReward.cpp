/*
 * Shows the daily rewards as a scrolling grid of days, lets the player claim today's one and
 * counts down to the next. Init reads the player's record and InternalInit lays out the day items,
 * marking one as today's when its day equals the number of days claimed. Update then runs the
 * scroll and either the pulse of a claimable day or the countdown. A tap goes from the item to
 * ClaimToday, which has the player manager make the claim and calls Init again so the grid shows
 * the new record.
 */
#include "game/menu/MMPDailyReward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/player/TimeConstant.h"
#include "game/data/GDDailyRewardPack.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDClock.h"
#include "game/player/PDEnergyPack.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"
#include "game/ui/VRectTransform.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;
using Item = MMPDailyRewardItem;

constexpr float BoxW = 500, BoxH = 820;
// Day backgrounds by state: claimed (dimmed), claimable, counting down, ahead.
const engine::Color ClaimedBG(0.5f, 0.5f, 0.5f, 0.5f);
const engine::Color NextBG(ButtonColour.r, ButtonColour.g, ButtonColour.b, 0.8f);
const engine::Color FutureBG(CardColour.r, CardColour.g, CardColour.b, 0.8f);


// Days are counted from 0 inside and shown from 1, so index 0 reads as day 1.
std::string DayTitle(int32_t dayIdx) { return TrF("~DailyDay", dayIdx + 1); }

// The reward's icon as an inline sprite (2 gold, 4 energy, 5 paper) or a lantern mark.
std::string IconText(DailyRewardType t) {
  switch (t) {
    case DailyRewardType::Paper: return "<sprite=5>";
    case DailyRewardType::Gold: return "<sprite=2>";
    case DailyRewardType::EnergyLimit:
    case DailyRewardType::EnergyRecharge: return "<sprite=4>";
    case DailyRewardType::Lantern: return "✦";
    default: return "";
  }
}

}  // namespace

// ---------------------------------------------------------------- a day

MMPDailyRewardItem* MMPDailyRewardItem::Create(GameObject* parent, MMPDailyReward* owner) {
  GameObject* go = Rect("Day", parent);
  RectOf(go)->Place({0, 1}, {Width, Height}, {0, 0}, {0, 1});
  auto* item = go->AddComponent<MMPDailyRewardItem>();
  item->owner = owner;
  item->BGIcon = go->AddComponent<engine::Image>();
  item->ClaimButton = go->AddComponent<engine::Button>();
  // The handler is attached once for the item's life; OnViewReward checks the state, so a reused
  // item needs no new wiring.
  item->ClaimButton->onClick += [item] { item->OnViewReward(); };
  GameObject* title = Rect("Title", go);
  RectOf(title)->Place({0.5f, 1}, {Width - 8, 34}, {0, -4}, {0.5f, 1});
  item->Title = Text(title, "Text", 22);
  GameObject* icon = Rect("Icon", go);
  RectOf(icon)->Place({0.5f, 0.5f}, {80, 60}, {0, 4});
  item->Icon = Text(icon, "Text", 48);
  item->Icon->color = GoldText;
  GameObject* detail = Rect("Detail", go);
  RectOf(detail)->Place({0.5f, 0}, {Width - 8, 40}, {0, 6}, {0.5f, 0});
  item->Detail = Text(detail, "Text", 22);
  item->ClaimIcon = Rect("Tick", go);
  RectOf(item->ClaimIcon)->Place({1, 1}, {40, 40}, {-4, -4}, {1, 1});
  engine::Label* tick = Text(item->ClaimIcon, "Text", 34);
  tick->text = "✓";
  tick->color = AccentColour;
  return item;
}

// Gives the amount only for claimed days. Before that, paper and gold show question marks and the
// other types give an empty string, which makes Init hide the label.
std::string MMPDailyRewardItem::DetailText(const GDDailyRewardItem& ri, bool claimed) {
  const int32_t v = ri.RValue;
  switch (static_cast<DailyRewardType>(ri.RType)) {
    case DailyRewardType::Paper:
      if (claimed) return engine::StringFormat("{0:N0}<sprite=5>", v);
      // The number of marks hints at the size: 50 paper gives two, 250 gives three, and 1000 or
      // more gives four. Amounts below 10 still get two.
      return std::string(v < 100 ? 2 : v < 1000 ? 3 : 4, '?') + "<sprite=5>";
    case DailyRewardType::Gold:
      if (claimed) return engine::StringFormat("{0:N0}<sprite=2>", v);
      // Gold uses lower steps: 5 gives one mark, 50 gives two, and 100 or more gives three.
      return std::string(v < 10 ? 1 : v < 100 ? 2 : 3, '?') + "<sprite=2>";
    case DailyRewardType::Lantern: {
      const LocalisationManager* loc = LocalisationManager::instance;
      // For a lantern the value is a text key rather than an amount, so it is looked up and not
      // formatted as a number.
      return claimed && loc ? loc->GetText(v) : "";
    }
    case DailyRewardType::EnergyLimit:
    case DailyRewardType::EnergyRecharge:
      return claimed ? PDEnergyPack::EnergyRewardCodeToString(v, 0, [](const std::string& k) { return Tr(k); })
                           .value_or("")
                     : "";
    default: return "";
  }
}

void MMPDailyRewardItem::Init(const GDDailyRewardItem& ri, int32_t /*idxInArr*/, int32_t dayIdx, int32_t dayClaimed,
                              bool canClaimNow) {
  // Keeps a pointer into the reward pack's list, which ClaimToday reads later, so the pack must
  // stay alive while the item is in use.
  gddri = &ri;
  dayNumber = dayIdx;
  // Compares the day with the number of days claimed. With 3 claimed, days 0 to 2 are done, day 3
  // is claimable or counting down depending on canClaimNow, and day 4 onwards lies ahead.
  state = dayIdx < dayClaimed   ? State::S1_Claimed
          : dayIdx > dayClaimed ? State::S4_FutureClaimable
          : canClaimNow         ? State::S2_CanClaim
                                : State::S3_NextClaim;
  SetText(Title, DayTitle(dayIdx));
  SetText(Icon, IconText(static_cast<DailyRewardType>(ri.RType)));
  const std::string detail = DetailText(ri, state == State::S1_Claimed);
  SetText(Detail, detail);
  Show(&Detail->gameObject(), !detail.empty());
  ApplyLook();
}

// Opens the day in place when the countdown runs out. The title must be written again because the
// countdown was using that label.
void MMPDailyRewardItem::RefreshCanClaimNow() {
  state = State::S2_CanClaim;
  SetText(Title, DayTitle(dayNumber));
  ApplyLook();
}

void MMPDailyRewardItem::ApplyLook() {
  ClaimButton->interactable = state == State::S2_CanClaim;
  Show(ClaimIcon, state == State::S1_Claimed);
  switch (state) {
    case State::S1_Claimed: BGIcon->color = ClaimedBG; break;
    case State::S2_CanClaim: BGIcon->color = AccentColour; break;
    case State::S3_NextClaim: BGIcon->color = NextBG; break;
    default: BGIcon->color = FutureBG; break;
  }
  Title->color = state == State::S2_CanClaim ? DarkText : TextColour;
  // Update pulses the scale of a claimable day, so a reused or just claimed item could otherwise
  // stay slightly enlarged or shrunk.
  gameObject().transform().SetLocalScale(engine::Vector3(1, 1, 1));
}

void MMPDailyRewardItem::OnViewReward() {
  if (state == State::S2_CanClaim && owner) owner->ClaimToday();
}

// ---------------------------------------------------------------- the popup

MMPDailyReward* MMPDailyReward::Create(GameObject* parent, MainMenu2* menu) {
  GameObject* root = Rect("DailyRewardPopup", parent);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);  // swallows taps behind
  auto* popup = root->AddComponent<MMPDailyReward>();
  popup->menu = menu;
  GameObject* box = Panel("Box", root, PanelColour);
  RectOf(box)->Place({0.5f, 0.5f}, {BoxW, BoxH});
  popup->vRT = AddZoom(box, 0.85f, 0.85f, 0.22f, false);
  // The root, which also holds the dimmed background, is switched off only after the zoom out has
  // finished; doing it sooner would cut the animation.
  popup->vRT->onTransitionOutEnd += [root] { root->SetActive(false); };

  GameObject* title = Rect("Title", box);
  RectOf(title)->Place({0.5f, 1}, {BoxW - 20, 60}, {0, -14}, {0.5f, 1});
  engine::Label* t = Text(title, "Text", 34);
  t->color = GoldText;
  MMLocalisedText::Bind(t, "~DailyTitle");

  GameObject* view = Rect("Scroll", box);
  // The view starts 80 below the top of the box and leaves 110 at the bottom for the close button,
  // so it is 820 - 80 - 110 = 630 high.
  RectOf(view)->Place({0.5f, 1}, {3 * Item::Width + 2 * Spacing + 2 * Margin, BoxH - 80 - 110}, {0, -80}, {0.5f, 1});
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.001f);  // catches drags
  view->AddComponent<engine::RectMask>();  // the days scroll under the title and the close button
  popup->ScrollView = view->AddComponent<engine::ScrollRect>();
  popup->ScrollView->horizontal = false;
  popup->ScrollView->movementType = engine::ScrollRect::MovementType::Clamped;
  popup->ContentRT = Rect("Content", view);
  engine::RectTransform* content = RectOf(popup->ContentRT);
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  // A height of 1 is only a start value; CalculateContentBound sets the real one when the days are
  // laid out.
  content->offsetMin = {0, -1};
  content->offsetMax = {0, 0};
  popup->ScrollView->content = content;

  engine::Label* l = nullptr;
  engine::Button* close = Button("Close", box, MutedColour, 30, [popup] {
    if (popup->menu) popup->menu->PlayConfirm();
    popup->Hide();
  }, &l);
  RectOf(&close->gameObject())->Place({0.5f, 0}, {220, 78}, {0, 20}, {0.5f, 0});
  MMLocalisedText::Bind(l, "~MenuClose");
  root->SetActive(false);
  return popup;
}

// Counts from the current list size, so it fills the pool up to PreloadCount on the first call and
// does nothing on later ones. InternalInit relies on this and calls it each time.
void MMPDailyReward::InitAfterStartup() {
  for (int32_t i = static_cast<int32_t>(ItemList.size()); i < PreloadCount; ++i) {
    Item* item = Item::Create(ContentRT, this);
    item->gameObject().SetActive(false);
    ItemList.push_back(item);
  }
}

void MMPDailyReward::Init() {
  PDManager* pdm = MenuUI::PlayerManager();
  if (!pdm) return;
  PDPack& pd = pdm->GetData();
  // A player without a daily record gets a fresh one here, because the lines below read through
  // it.
  if (!pd.DailyReward) pd.DailyReward = PDDailyRewardPack{};
  lastRewardedTime = pd.DailyReward->LastRewardClaimDT;
  const bool can = pd.DailyReward->CheckCanClaim();
  InternalInit(pd.DailyReward->RewardClaimed, can, true);
}

// Rebuilds the whole popup state from the claim count. With no reward pack the item count is 0,
// every item is hidden and todayItem stays null, which turns off claiming and the countdown.
void MMPDailyReward::InternalInit(int32_t dayClaimed, bool canClaimNow, bool autoScrollTo) {
  InitAfterStartup();
  animScaleTimer = 0;
  GameEngine* ge = GameEngine::Instance();
  gddrp = ge && ge->Data() ? ge->Data()->GetDailyRewardPack(dayClaimed) : nullptr;
  const int32_t count = gddrp ? static_cast<int32_t>(gddrp->DailyRewardList.size()) : 0;
  // Days beyond the pool size are not shown, so the loop never needs more items than were
  // preloaded.
  activeItemCount = std::min(count, PreloadCount);
  todayIdx = dayClaimed;
  todayItem = nullptr;
  todayItemClaimable = false;
  CountDownTimer2 = nullptr;
  timerToNextReward = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(ItemList.size()); ++i) {
    Item* item = ItemList[static_cast<size_t>(i)];
    if (i >= activeItemCount) {
      Show(&item->gameObject(), false);
      continue;
    }
    // Item positions start at 0 in each pack, while days run on across packs: with a StartDay of
    // 7, the item at position 2 is day 9.
    const int32_t day = i + gddrp->StartDay;
    item->Init(gddrp->DailyRewardList[static_cast<size_t>(i)], i, day, dayClaimed, canClaimNow);
    RectOf(&item->gameObject())
        ->Place({0, 1}, {Item::Width, Item::Height},
                {Margin + (i % ColumnCount) * (Item::Width + Spacing), -Margin - (i / ColumnCount) * (Item::Height + Spacing)},
                {0, 1});
    Show(&item->gameObject(), true);
    if (day == dayClaimed) {
      todayItem = item;
      todayItemClaimable = canClaimNow;
      // While today is still locked, its title label doubles as the countdown, and Update
      // overwrites the day name with the time.
      if (!canClaimNow) CountDownTimer2 = item->Title;
    }
  }
  // The content height must be set before scrolling, since ScrollToItemIdx3 limits its target by
  // that height.
  CalculateContentBound(activeItemCount);
  if (ScrollView) ScrollView->SetVerticalNormalizedPosition(1);
  if (autoScrollTo) ScrollToItemIdx3(todayIdx, 0.5f);
}

void MMPDailyReward::CalculateContentBound(int32_t itemCount) {
  // Rounds up, so a part-filled row gets its full height: 7 items in three columns give (7 + 2) /
  // 3 = 3 rows.
  const int32_t rows = (itemCount + ColumnCount - 1) / ColumnCount;
  engine::RectTransform* content = RectOf(ContentRT);
  content->offsetMin = {0, -((Item::Height + Spacing) * rows + 2 * Margin)};
  content->offsetMax = {0, 0};
}

void MMPDailyReward::ScrollToItemIdx3(int32_t idx, float delay) {
  if (!ScrollView || !gddrp) return;
  const float y = (Item::Height + Spacing) * std::max(0, (idx - gddrp->StartDay) / ColumnCount);
  engine::RectTransform* content = RectOf(ContentRT);
  engine::RectTransform* viewport = ScrollView->viewport ? ScrollView->viewport : RectOf(&ScrollView->gameObject());
  const float viewH = viewport->rect().height;
  const float current = content->anchoredPosition().y;
  if (y >= current && y - current < 0.6f * viewH) return;  // today's row is already in sight
  // Keeps the target within the scrollable range. Content shorter than the view gives an upper
  // limit of 0, so it stays at the top.
  scrollTarget = std::clamp(y, 0.0f, std::max(0.0f, content->rect().height - viewH));
  scrollDelay = delay;
  scrollT = 0;
  scrolling = true;
}

std::string MMPDailyReward::CountdownText(int64_t remaining) {
  // For 3725 seconds this gives 1 hour, 2 minutes and 5 seconds, shown as 1:02 with a small 05.
  // Negative input is held at zero in each part, so a late frame cannot show a minus sign.
  const int64_t h = std::max<int64_t>(0, remaining / TimeConstant::OneHourInSec);
  const int64_t m = std::max<int64_t>(0, (remaining % TimeConstant::OneHourInSec) / TimeConstant::OneMinInSec);
  const int64_t s = std::max<int64_t>(0, remaining % TimeConstant::OneMinInSec);
  return engine::StringFormat("{0}:{1:D2}.<sub>{2:D2}</sub>", h, m, s);
}

bool MMPDailyReward::ClaimToday() {
  PDManager* pdm = MenuUI::PlayerManager();
  if (!pdm || !todayItem) return false;
  // Copied by value, because Init below points the items at new data, possibly from another pack,
  // while the reward is still needed.
  const GDDailyRewardItem reward = *todayItem->gddri;
  if (!pdm->ClaimDailyReward()) {
    if (menu) menu->PlayDenied();
    Init();  // the record says otherwise; show what it says
    return false;
  }
  // Paid and saved; report it and show what was received.
  const auto type = static_cast<DailyRewardType>(reward.RType);
  // Translates the daily type into the general reward popup's type and codes. Paper and gold share
  // PaperGold, with paper in code1 and gold in code2; an unknown type keeps None and opens no
  // popup.
  int32_t rType = static_cast<int32_t>(RewardType::None), code1 = 0, code2 = 0;
  switch (type) {
    case DailyRewardType::Paper:
      GameEngineAnalytic::DailyReward("Paper", static_cast<float>(reward.RValue));
      GameEngineAnalytic::RewardSource("Paper", reward.RValue, std::nullopt);
      rType = static_cast<int32_t>(RewardType::PaperGold);
      code1 = reward.RValue;
      break;
    case DailyRewardType::Gold:
      GameEngineAnalytic::DailyReward("Gold", static_cast<float>(reward.RValue));
      GameEngineAnalytic::RewardSource("Gold", reward.RValue, std::nullopt);
      rType = static_cast<int32_t>(RewardType::PaperGold);
      code2 = reward.RValue;
      break;
    case DailyRewardType::Lantern:
      GameEngineAnalytic::DailyReward("Lantern", static_cast<float>(reward.RValue));
      rType = static_cast<int32_t>(RewardType::Lantern);
      code1 = reward.RValue;
      break;
    case DailyRewardType::EnergyLimit:
    case DailyRewardType::EnergyRecharge:
      GameEngineAnalytic::DailyRewardEnergy(reward.RValue, 0);
      rType = static_cast<int32_t>(RewardType::Energy);
      code1 = reward.RValue;
      break;
    default: break;
  }
  // Rebuilds the grid from the updated record first, so the claimed day is already marked behind
  // the reward popup.
  Init();
  if (menu) {
    type == DailyRewardType::Lantern ? menu->PlayReward_Best() : menu->PlayReward_Good();
    menu->UpdateEnergyPaperGold();
    if (menu->BottomPane) menu->BottomPane->OnFadeInStart();  // the daily badge goes out
    // Passes claimed as true, claimable as false and an empty callback, so the popup only displays
    // a reward that has already been paid.
    if (rType != static_cast<int32_t>(RewardType::None))
      menu->Popup_Reward(rType, code1, code2, 0, 0, true, false, {}, -1);
  }
  return true;
}

// Uses unscaled time, so a changed game time scale does not slow the scroll or the pulse. The
// scroll comes first because it must run even when no item is today's.
void MMPDailyReward::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  if (scrolling) {
    if (scrollDelay > 0) {
      scrollDelay -= dt;
    } else {
      scrollT += dt * 1.5f;
      engine::RectTransform* content = RectOf(ContentRT);
      const engine::Vector2 at = content->anchoredPosition();
      // Blends from the current position, not the starting one, so the movement is quick at first
      // and then settles. scrollT reaches 1 after about two thirds of a second, and the position
      // is then set exactly to the target.
      const float y = scrollT >= 1 ? scrollTarget : at.y + (scrollTarget - at.y) * std::clamp(scrollT, 0.0f, 1.0f);
      content->SetAnchoredPosition({at.x, y});
      if (scrollT >= 1) scrolling = false;
    }
  }
  if (!todayItem) return;
  if (todayItemClaimable) {
    animScaleTimer += dt;
    // Swings the scale between 0.95 and 1.05, one full swing taking about 1.6 seconds.
    const float s = 1 + 0.05f * std::sin(animScaleTimer * 4.0f);
    todayItem->gameObject().transform().SetLocalScale(engine::Vector3(s, s, 1));
    return;
  }
  // Time left until one day after the last claim: a claim made 10 hours ago leaves 14 hours.
  const int64_t remaining = TimeConstant::OneDayInSec + lastRewardedTime - PDClock::Now();
  // The label is rewritten only when the remaining value changes, not on every frame.
  if (remaining != timerToNextReward) {
    timerToNextReward = remaining;
    if (CountDownTimer2) SetText(CountDownTimer2, CountdownText(remaining));
  }
  // Today opens when the claim rule agrees (a full day has passed), not a second before.
  PDManager* pdm = MenuUI::PlayerManager();
  if (remaining <= 0 && pdm && pdm->GetData().DailyReward && pdm->GetData().DailyReward->CheckCanClaim()) {
    // From the next frame on, Update takes the pulse branch. The countdown pointer is cleared
    // because RefreshCanClaimNow gives the label back to the day title.
    todayItemClaimable = true;
    CountDownTimer2 = nullptr;
    todayItem->RefreshCanClaimNow();
  }
}

}  // namespace ug
