/*
 * Builds the scrolling level list of a pack and keeps the pack's reward button in step with the
 * player's data. SetLevelPack stores the pack and rebuilds the list; InitialiseLevels hands out
 * pooled buttons, lets each one decide from the player's record whether it shows, and stacks the
 * visible ones. A click leads to the menu's level popup, and the reward popup calls back into
 * onRewardClaim. Buttons keep pointers into the pack's level list, so the pack must outlive its
 * use here.
 */
#include "game/menu/MMLevelPackPane.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDManager.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

constexpr float ButtonWidth = 500, Gap = 12;


// The highest threshold is tested first, so 3000 gives Challenge, 2999 gives Quest and 1999 gives
// Story.
LevelType TypeOfPack(int32_t packId) {
  if (packId >= 3000) return LevelType::Challenge;
  if (packId >= 2000) return LevelType::Quest;
  return LevelType::Story;
}

}  // namespace

// ---------------------------------------------------------------- level button

MMLevelItemButton* MMLevelItemButton::Create(engine::GameObject* parent, MainMenu2* menu) {
  using namespace MenuUI;
  engine::Button* b = Button("LevelButton", parent, CardColour, 24, {});
  engine::GameObject* go = &b->gameObject();
  // The button's own label is not used: the level's texts sit in their own rects.
  LabelOf(b)->gameObject().SetActive(false);
  auto* item = go->AddComponent<MMLevelItemButton>();
  item->ButtonType = NButton::Level;
  item->menu = menu;
  // OnClick reads levelItem at press time, so a pooled button can be given another level without
  // being wired again.
  b->onClick += [item] { item->OnClick(); };
  engine::GameObject* title = Rect("Title", go);
  RectOf(title)->Place({0, 1}, {300, 44}, {20, -12}, {0, 1});
  item->LevelTitle = Text(title, "Text", 30, engine::TextAlignH::Left);
  item->LevelTitle->color = GoldText;
  engine::GameObject* desc = Rect("Desc", go);
  RectOf(desc)->Place({0, 0}, {330, 52}, {20, 10}, {0, 0});
  item->LevelDesc = Text(desc, "Text", 24, engine::TextAlignH::Left);
  engine::GameObject* stars = Rect("Stars", go);
  RectOf(stars)->Place({1, 1}, {132, 44}, {-16, -12}, {1, 1});
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* s = Rect("Star", stars);
    RectOf(s)->Place({0, 0.5f}, {44, 44}, {i * 44.0f, 0}, {0, 0.5f});
    item->StarImg[i] = Star(s, "Glyph", 38);
  }
  engine::GameObject* energy = Rect("Energy", go);
  RectOf(energy)->Place({1, 0}, {140, 44}, {-16, 12}, {1, 0});
  item->Energy = Text(energy, "Text", 26, engine::TextAlignH::Right);
  // The Reward field gets a real label, but its rect is one unit square and switched off.
  engine::GameObject* reward = Rect("Reward", go);
  RectOf(reward)->Place({1, 0}, {1, 1}, {0, 0}, {1, 0});
  item->Reward = Text(reward, "Text", 1);
  reward->SetActive(false);
  engine::GameObject* badge = Panel("NewBadge", go, AccentColour);
  RectOf(badge)->Place({0, 1}, {64, 28}, {-6, 10}, {0, 1});
  engine::Label* nb = Text(badge, "Text", 18);
  nb->color = DarkText;
  MMLocalisedText::Bind(nb, "~MenuNew");
  item->NewBadge = badge;
  return item;
}

// Refills the button from levelItem and the player's record, so it can be called again after a
// language change. Without a level it leaves the button as it was.
void MMLevelItemButton::InitialiseButton() {
  if (!levelItem) return;
  const GDLevelItem& li = *levelItem;
  switch (TypeOfPack(li.ParentId)) {
    case LevelType::Story:
      MenuUI::Show(&LevelTitle->gameObject(), true);
      MenuUI::SetText(LevelTitle, MenuUI::TrF("~StoryLevel_N", li.Id));
      MenuUI::SetText(LevelDesc, MenuUI::Tr(li.TitleSKey));
      break;
    case LevelType::Quest:
      MenuUI::Show(&LevelTitle->gameObject(), false);
      MenuUI::SetText(LevelDesc, MenuUI::TrF("~QuestLevel_N", li.Id));
      break;
    default:
      MenuUI::Show(&LevelTitle->gameObject(), false);
      MenuUI::SetText(LevelDesc, MenuUI::TrF("~ChallengeLevel_N", li.Id));
      break;
  }
  PDPack* pd = MenuUI::PlayerData();
  const bool energy = pd && pd->IsMenuVisible(MenuVisibilityType::Energy);
  MenuUI::Show(&Energy->gameObject(), energy);
  MenuUI::SetText(Energy, engine::Format("N0", li.EnergyRequired) + "<sprite=4>");
  // Missing player data counts as a missing record. Either way the button ends up hidden, and
  // InitialiseLevels gives it no slot.
  const PDLevelItem* record = pd ? pd->GetLevelItem(li.ParentId, li.Id) : nullptr;
  if (record) {
    if (record->IsNew) {
      for (engine::Graphic* s : StarImg) MenuUI::Show(&s->gameObject(), false);
    } else {
      ShowStars(record->StarsAchieved);
    }
    SetIsNew(record->IsNew);
  }
  SetVisible(record != nullptr);
}

// Unlit stars stay visible: a count of 2 lights stars 0 and 1 and leaves star 2 shown but unlit.
void MMLevelItemButton::ShowStars(int count) {
  for (int i = 0; i < 3; ++i) {
    MenuUI::Show(&StarImg[i]->gameObject(), true);
    MenuUI::SetStar(StarImg[i], i < count);
  }
}

int MMLevelItemButton::StarsShown() const {
  int n = 0;
  for (engine::Graphic* s : StarImg) n += s->gameObject().activeSelf() && s->color.a > 0.5f;
  return n;
}

void MMLevelItemButton::OnClick() {
  if (menu && levelItem) menu->Popup_LevelInfo(*levelItem);
}

// ---------------------------------------------------------------- level pane

void MMLevelPackPane::SetLevelPack(const GDLevelPack* lp) {
  levelPack = lp;
  // Cancels a glide left over from the previous pack; InitialiseLevels starts a new one if needed.
  scrollTimer = 0;
  InitialiseLevels();
}

// Buttons of unreached levels also sit under ContentTransform, so the active flag has to be tested
// as well as the parent.
std::vector<MMLevelItemButton*> MMLevelPackPane::ListedButtons() const {
  std::vector<MMLevelItemButton*> listed;
  for (MMLevelItemButton* b : buttons)
    if (b->gameObject().parent() == ContentTransform && b->gameObject().activeSelf())
      listed.push_back(b);
  return listed;
}

// Pools the buttons first and then hands them out again in order, creating one only when the pack
// has more levels than there are buttons.
void MMLevelPackPane::InitialiseLevels() {
  for (MMLevelItemButton* b : buttons) b->gameObject().SetParent(UnusedPool, false);
  if (Header) MenuUI::SetText(Header, levelPack ? MenuUI::Tr(levelPack->TitleSKey) : std::string());
  if (!levelPack) return;
  size_t used = 0;
  int lastNew = -1;
  int shown = 0;
  for (size_t i = 0; i < levelPack->levelList.size(); ++i) {
    MMLevelItemButton* b = nullptr;
    if (used < buttons.size()) {
      b = buttons[used];
    } else {
      b = MMLevelItemButton::Create(UnusedPool, menu);
      buttons.push_back(b);
    }
    ++used;
    b->gameObject().SetParent(ContentTransform, false);
    b->SetData(levelPack->levelList[i]);
    b->InitialiseButton();
    if (b->gameObject().activeSelf()) {
      // Only visible buttons advance the slot. With height 118 and gap 12, their tops lie at -12,
      // -142, -272 and so on.
      MenuUI::RectOf(&b->gameObject())
          ->Place({0.5f, 1}, {ButtonWidth, MMLevelItemButton::Height},
                  {0, -Gap - shown * (MMLevelItemButton::Height + Gap)}, {0.5f, 1});
      if (b->IsNew()) lastNew = shown;
      ++shown;
    }
  }
  auto* content = MenuUI::RectOf(ContentTransform);
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  // The content hangs from the top edge, so this offset sets its height: three visible buttons
  // give 12 + 3 * 130 = 402.
  content->offsetMin = {0, -(Gap + shown * (MMLevelItemButton::Height + Gap))};
  content->offsetMax = {0, 0};
  UpdateRewardInfo();
  if (scroller) scroller->SetVerticalNormalizedPosition(1);
  // lastNew only decides whether to glide: 0 means the new level is already at the top, and -1
  // means there is none.
  if (lastNew > 0) scrollTimer = 1;
}

void MMLevelPackPane::UpdateRewardInfo() {
  hasReward = levelPack && levelPack->RewardType != static_cast<int32_t>(RewardType::None);
  GameEngine* ge = GameEngine::Instance();
  PDManager* pdm = ge ? ge->Player() : nullptr;
  if (!hasReward || !pdm) {
    if (RewardButton) MenuUI::Show(&RewardButton->gameObject(), false);
    MenuUI::Show(RewardButtonPFX, false);
    canClaim = false;
    return;
  }
  hasClaimed = pdm->HasLevelPackBeenRewarded(levelPack->Id);
  const bool met = pdm->HasMetLevelPackRewardCondition(levelPack->Id);
  const bool story = levelPack->Type == GDLPType::Story;
  // A story pack's reward button stays hidden until the condition is met or the reward was
  // claimed; other packs show theirs from the start.
  if (RewardButton) MenuUI::Show(&RewardButton->gameObject(), !story || hasClaimed || met);
  canClaim = met && !hasClaimed;
  MenuUI::Show(RewardButtonPFX, canClaim);
}

void MMLevelPackPane::OnViewReward() {
  if (!menu || !levelPack) return;
  const GDLevelPack& lp = *levelPack;
  // The callback holds a plain pointer to this pane, so the pane must outlive the popup's use of
  // it.
  menu->Popup_Reward(lp.RewardType, lp.RewardCode1, lp.RewardCode2, lp.RewardCondition, lp.RewardConditionValue,
                     hasClaimed, canClaim, [this] { onRewardClaim(); }, lp.Id);
}

// The flag is set and saved first, because UpdateRewardInfo asks the player manager again and must
// see the claim to switch canClaim off.
void MMLevelPackPane::onRewardClaim() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge || !ge->Player() || !levelPack) return;
  if (PDLevelPack* p = ge->Player()->GetData().GetLevelPack(levelPack->Id)) p->RewardRecieved = true;
  ge->Player()->Save();
  if (menu) menu->UpdateEnergyPaperGold();
  UpdateRewardInfo();
}

// Only texts are refreshed; the list is not rebuilt, so the scroll position is kept.
void MMLevelPackPane::LanguageChanged() {
  if (!levelPack) return;
  if (Header) MenuUI::SetText(Header, MenuUI::Tr(levelPack->TitleSKey));
  for (MMLevelItemButton* b : ListedButtons()) b->InitialiseButton();
}

void MMLevelPackPane::Update() {
  if (scrollTimer <= 0 || !scroller) return;
  // The timer falls from 1 to 0 in half a second. Multiplying the position by it each frame takes
  // the list from 1 (top) to exactly 0 (bottom), since the last factor is 0.
  scrollTimer = std::clamp(scrollTimer - 2 * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  scroller->SetVerticalNormalizedPosition(scroller->verticalNormalizedPosition() * scrollTimer);
}

}  // namespace ug
