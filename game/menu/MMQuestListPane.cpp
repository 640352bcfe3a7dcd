/*
 * Turns a list of level packs into a column of buttons and decides which packs appear and which
 * can be played. SetLevelPack stores the list, and InitialiseLevels takes buttons from a pool, or
 * creates them, for packs whose dependency is met and that have a player record. Each button gets
 * its pack and an availability flag through SetData; a click opens the quest level pane with the
 * pack's id. Buttons keep pointers into the list, so the vector must stay alive and unmoved while
 * they are in use.
 */
#include "game/menu/MMQuestListPane.h"

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDManager.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {

constexpr float ButtonWidth = 500, Gap = 14;

PDManager* Manager() {
  GameEngine* ge = GameEngine::Instance();
  return ge ? ge->Player() : nullptr;
}

// "yyyy-MM-dd" of a local tick count.
std::string DateText(int64_t ticks) {
  const engine::CivilDate d = engine::WallClock::DateOfTicks(ticks);
  return engine::StringFormat("{0:D4}-{1:D2}-{2:D2}", d.year, d.month, d.day);
}

}  // namespace

// ---------------------------------------------------------------- availability

bool MMQuestListPane::MetDependency(const GDLevelPack& lp) {
  // -1 means the pack depends on nothing.
  if (lp.DependLevelPackId == -1) return true;
  PDManager* pdm = Manager();
  if (!pdm) return false;
  PDLevelPack* dep = pdm->GetData().GetLevelPack(lp.DependLevelPackId);
  if (!dep) return false;
  int32_t levelId = lp.DependLevelItemId;
  // A level id of -1 stands for the last level in the dependency pack's game data; a pack with no
  // levels can't be completed and counts as not met.
  if (levelId == -1) {
    GameEngine* ge = GameEngine::Instance();
    const GDLevelPack* gdDep = ge && ge->Data() ? ge->Data()->GetLevelPack(lp.DependLevelPackId) : nullptr;
    if (!gdDep || gdDep->levelList.empty()) return false;
    levelId = gdDep->levelList.back().Id;
  }
  const PDLevelItem* item = dep->GetLevel(levelId);
  return item && item->HasCompleted;
}

bool MMQuestListPane::MetDependency(int32_t levelPackId) {
  GameEngine* ge = GameEngine::Instance();
  const GDLevelPack* lp = ge && ge->Data() ? ge->Data()->GetLevelPack(levelPackId) : nullptr;
  // An unknown pack id counts as not met.
  return lp && MetDependency(*lp);
}

bool MMQuestListPane::CanShowLevelPack_TimeBlock(const GDLevelPack& lp) { return GameEngine::MatchTimeBlock(lp.TimeBlock); }
bool MMQuestListPane::CanShowLevelPack_DayBits(const GDLevelPack& lp) { return GameEngine::MatchDayOfWeekBit(lp.DayBits); }
bool MMQuestListPane::CanShowLevelPack_Month(const GDLevelPack& lp) { return GameEngine::MatchMonth(lp.Month); }
bool MMQuestListPane::CanShowLevelPack_DateRange(const GDLevelPack& lp) {
  return GameEngine::WithinDateRange(lp.SDate, lp.EDate);
}

bool MMQuestListPane::CanShowLevelPack(const GDLevelPack& gdLP) {
  // Story packs and unknown types fall to the default and are not playable from this list.
  switch (gdLP.Type) {
    case GDLPType::AlwayOn: return true;
    case GDLPType::TimeBased: return CanShowLevelPack_TimeBlock(gdLP);
    case GDLPType::DayBased: return CanShowLevelPack_DayBits(gdLP);
    case GDLPType::MonthBased: return CanShowLevelPack_Month(gdLP);
    case GDLPType::DateBased: return CanShowLevelPack_DateRange(gdLP);
    default: return false;
  }
}

// ---------------------------------------------------------------- list button

MMQuestListButton* MMQuestListButton::Create(engine::GameObject* parent, MainMenu2* menu) {
  using namespace MenuUI;
  engine::Button* b = Button("QuestListButton", parent, CardColour, 24, {});
  engine::GameObject* go = &b->gameObject();
  // The button's built-in label is hidden because the title, description and availability line
  // have labels of their own.
  LabelOf(b)->gameObject().SetActive(false);
  auto* item = go->AddComponent<MMQuestListButton>();
  go->AddComponent<MMQuestButton>();
  item->ButtonType = NButton::QuestList;
  item->menu = menu;
  item->theButton = b;
  item->BackGroundImg = go->GetComponent<engine::Image>();
  // Attached here and not passed to Button, since the item it calls did not exist yet.
  b->onClick += [item] { item->OnClick(); };
  engine::GameObject* title = Rect("Title", go);
  RectOf(title)->Place({0, 1}, {440, 46}, {20, -12}, {0, 1});
  item->LevelTitle = Text(title, "Text", 32, engine::TextAlignH::Left);
  item->LevelTitle->color = GoldText;
  engine::GameObject* desc = Rect("Desc", go);
  RectOf(desc)->Place({0, 1}, {440, 36}, {20, -60}, {0, 1});
  item->LevelDesc = Text(desc, "Text", 24, engine::TextAlignH::Left);
  // Both names point at one label, so writing to either changes the same text.
  item->LevelCount = item->LevelDesc;
  engine::GameObject* avail = Rect("NonAvail", go);
  RectOf(avail)->Place({0, 0}, {460, 40}, {20, 10}, {0, 0});
  item->NonAvailDesc = Text(avail, "Text", 22, engine::TextAlignH::Left);
  item->NonAvailDesc->color = engine::Color(0.75f, 0.85f, 0.78f, 1);
  item->RewardRow = Rect("RewardRow", go);
  engine::GameObject* badge = Panel("NewBadge", go, AccentColour);
  RectOf(badge)->Place({0, 1}, {64, 28}, {-6, 10}, {0, 1});
  engine::Label* nb = Text(badge, "Text", 18);
  nb->color = DarkText;
  MMLocalisedText::Bind(nb, "~MenuNew");
  item->NewBadge = badge;
  return item;
}

void MMQuestListButton::SetData(const GDLevelPack& lp, bool canPlay) {
  levelPack = &lp;
  InitialiseButton(canPlay);
}

void MMQuestListButton::CheckHasNew() {
  PDManager* pdm = Manager();
  if (pdm && levelPack) SetIsNew(pdm->IsNew(NButton::QuestList, levelPack->Id, -1));
}

void MMQuestListButton::InitialiseButton(bool canPlay) {
  if (!levelPack) return;
  MenuUI::SetText(LevelTitle, MenuUI::Tr(levelPack->TitleSKey));
  MenuUI::SetText(LevelDesc, MenuUI::TrF("~LPDCount", static_cast<int>(levelPack->levelList.size())));
  CheckHasNew();
  if (theButton) theButton->interactable = canPlay;
  UpdateNonAvailableText();
  if (BackGroundImg) {
    // Only the alpha of the on or off tint is used; the colour stays that of the card.
    const engine::Color tint = canPlay ? MenuUI::Color_On : MenuUI::Color_Off;
    BackGroundImg->color = engine::Color(MenuUI::CardColour.r, MenuUI::CardColour.g, MenuUI::CardColour.b, tint.a);
  }
  MenuUI::Show(RewardRow, false);
}

std::string MMQuestListButton::NonAvailableText(const GDLevelPack& lp, const std::string& previous, bool* shown) {
  static const char* const Days[] = {"~DaySun", "~DayMon", "~DayTue", "~DayWed", "~DayThu", "~DayFri", "~DaySat"};
  static const char* const Months[] = {"~AvailJan", "~AvailFeb", "~AvailMar", "~AvailApr", "~AvailMap", "~AvailJun",
                                       "~AvailJul", "~AvailAug", "~AvailSep", "~AvailOct", "~AvailNov", "~AvailDec"};
  using MenuUI::Tr;
  if (shown) *shown = true;
  switch (lp.Type) {
    case GDLPType::TimeBased:
      // Blocks 0 to 2 have a text each; any other value uses ~AvailTime3.
      return Tr(lp.TimeBlock >= 0 && lp.TimeBlock <= 2 ? "~AvailTime" + std::to_string(lp.TimeBlock) : "~AvailTime3");
    case GDLPType::DayBased: {
      std::string s = Tr("~AvailOn") + " ";
      // Bit 0 is Sunday and bit 6 Saturday, so DayBits 65 (64 + 1) lists Sunday, then Saturday.
      for (int day = 0; day < 7; ++day)
        if (lp.DayBits & (1 << day)) s += Tr(Days[day]);
      return s;
    }
    case GDLPType::MonthBased:
      // Month counts from 1 and the table from 0: month 3 reads Months[2], ~AvailMar.
      return lp.Month >= 1 && lp.Month <= 12 ? Tr(Months[lp.Month - 1]) : previous;
    case GDLPType::DateBased:
      return Tr("~AvailFrom") + " " + DateText(lp.SDate) + " " + Tr("~AvailTo") + " " + DateText(lp.EDate);
    case GDLPType::Story:
    case GDLPType::AlwayOn:
      if (shown) *shown = false;
      return previous;
    default:
      // An unknown kind leaves the line as it was.
      if (shown) *shown = true;
      return previous;
  }
}

void MMQuestListButton::UpdateNonAvailableText() {
  if (!levelPack || !NonAvailDesc) return;
  bool shown = true;
  // The label's present text goes in as the fallback, so a month out of range leaves the line
  // unchanged.
  const std::string text = NonAvailableText(*levelPack, NonAvailDesc->text, &shown);
  // Types above 5 keep the label's text and visibility as they are.
  if (static_cast<int32_t>(levelPack->Type) > 5) return;
  MenuUI::SetText(NonAvailDesc, text);
  MenuUI::Show(&NonAvailDesc->gameObject(), shown);
}

void MMQuestListButton::OnClick() {
  // Quest and challenge packs alike open the quest level pane.
  if (menu && levelPack) menu->GotoPane(MenuPane::QuestLevelPane, levelPack->Id);
}

// ---------------------------------------------------------------- list pane

void MMQuestListPane::SetLevelPack(const std::vector<GDLevelPack>* lp) {
  levelList = lp;
  InitialiseLevels();
}

std::vector<MMQuestListButton*> MMQuestListPane::ListedButtons() const {
  std::vector<MMQuestListButton*> listed;
  // The parent is the only record of which buttons are in use: the pool holds the others.
  for (MMQuestListButton* b : buttons)
    if (b->gameObject().parent() == ContentTransform) listed.push_back(b);
  return listed;
}

void MMQuestListPane::InitialiseLevels() {
  // All buttons go back to the pool first, so a shorter list leaves no old ones in the column, and
  // a null list leaves it empty.
  for (MMQuestListButton* b : buttons) b->gameObject().SetParent(UnusedPool, false);
  if (!levelList) return;
  PDManager* pdm = Manager();
  size_t used = 0;
  int shown = 0;
  for (const GDLevelPack& lp : *levelList) {
    // Skipped packs use up no slot, since the counters advance only past this check.
    if (!MetDependency(lp) || !pdm || !pdm->GetData().GetLevelPack(lp.Id)) continue;
    MMQuestListButton* b = nullptr;
    // Pooled buttons are reused in creation order; SetData below replaces what they showed before.
    if (used < buttons.size()) {
      b = buttons[used];
    } else {
      b = MMQuestListButton::Create(UnusedPool, menu);
      buttons.push_back(b);
    }
    ++used;
    b->gameObject().SetParent(ContentTransform, false);
    b->SetData(lp, CanShowLevelPack(lp));
    // With a height of 150 and a gap of 14, the buttons sit at y -14, -178, -342 and so on.
    MenuUI::RectOf(&b->gameObject())
        ->Place({0.5f, 1}, {ButtonWidth, MMQuestListButton::Height},
                {0, -Gap - shown * (MMQuestListButton::Height + Gap)}, {0.5f, 1});
    ++shown;
  }
}

void MMQuestListPane::LanguageChanged() {
  // Availability is worked out anew along with the texts. Pooled buttons are left out, as SetData
  // fills them when they are next used.
  for (MMQuestListButton* b : ListedButtons())
    if (b->levelPack) b->InitialiseButton(CanShowLevelPack(*b->levelPack));
}

}  // namespace ug
