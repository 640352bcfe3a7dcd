/*
 * Shows one level before it is played, with its title, the player's record or a description, and
 * the lantern slots, and starts it against energy. SetLevelInfo fills the popup and remembers the
 * level, which OnOk and LanguageChanged then use. OnOk either spends the energy and enters the
 * level, or shows the refusal and the top-up button. FillLanternSlots sets a shake timer per slot,
 * and Update animates the slots whose timer is not negative. The shake curves are shared by all
 * instances and come from LoadCurves.
 */
#include "game/menu/MMPLevelInfo.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMBars.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"

namespace ug {

// Neutral defaults, no rotation and a scale of 1, which hold until LoadCurves finds its asset.
GDAnimCurve MMPLevelInfo::GV_ShakeRotZ = GDAnimCurve::Linear(0, 0, 0, 0);
GDAnimCurve MMPLevelInfo::GV_ShakeScale = GDAnimCurve::Linear(0, 1, 0, 1);
float MMPLevelInfo::GV_ShakeDuration = 1.6f;

namespace {


// Without player data every feature counts as not yet visible, so levels then cost no energy.
bool Flag(MenuVisibilityType t) {
  const PDPack* pd = MenuUI::PlayerData();
  return pd && pd->IsMenuVisible(t);
}

}  // namespace

// Each value is taken on its own if the asset has it; otherwise the present one stays. The
// duration must be above 0 because Update uses it as the divisor of fmod.
void MMPLevelInfo::LoadCurves() {
  GameEngine* ge = GameEngine::Instance();
  const AssetData_AnimCurveSet* set = ge ? ge->GDAAnimCurveData().GetAsset("EmptySlotShake") : nullptr;
  if (!set) return;
  if (set->CurveList.size() > 0) GV_ShakeRotZ = set->CurveList[0];
  if (set->CurveList.size() > 1) GV_ShakeScale = set->CurveList[1];
  if (!set->FloatList.empty() && set->FloatList[0] > 0) GV_ShakeDuration = set->FloatList[0];
}

const char* MMPLevelInfo::RankLetter(int32_t rank) {
  static const char* const Letters[] = {"-", "D", "C", "B", "A", "S", "S+", "XS", "XS++"};
  // Rank 1 gives "D", 5 gives "S" and 8 gives "XS++"; anything outside 0 to 8 gives "-".
  return rank >= 0 && rank <= 8 ? Letters[rank] : "-";
}

int32_t MMPLevelInfo::EnergyPrice(const GDLevelItem& gdli) {
  return Flag(MenuVisibilityType::Energy) ? gdli.EnergyRequired : 0;
}

// The lines must match those of StatsDataText one for one, since the two labels stand side by
// side. Both flags therefore have to be the same in both calls, and the HP line appears for the
// latest result alone.
std::string MMPLevelInfo::StatsHeadingText(const PDLevelItem&, bool latest, bool paperAndGold) {
  using MenuUI::Tr;
  std::string s = Tr("~Rank") + "\n" + Tr("~Score") + "\n";
  if (latest) s += "HP\n";
  s += Tr("~LevelTime") + "\n\n\n" + Tr("~GameCompleted") + "\n" + Tr("~GameWon");
  if (paperAndGold) {
    s += '\n';
    s += Tr("~PaperCollected");
    s += '\n';
    s += Tr("~GoldCollected");
  }
  return s;
}

std::string MMPLevelInfo::StatsDataText(const PDLevelItem& r, bool latest, bool paperAndGold) {
  std::string s;
  if (latest) {
    // A playtime of 125.7 seconds gives 2 minutes and 5 seconds, shown as 2:05; the fraction is
    // dropped.
    const int minutes = static_cast<int>(r.LevelPlaytime / 60);
    const int seconds = static_cast<int>(r.LevelPlaytime) % 60;
    s = engine::StringFormat("{0}\n{1:N0}\n{2}\n{3}:{4:D2}", RankLetter(r.Rank), r.HiScore, r.TrunkHPLeft, minutes,
                             seconds);
  } else {
    const int minutes = static_cast<int>(r.PrevLevelPlaytime / 60);
    const int seconds = static_cast<int>(r.PrevLevelPlaytime) % 60;
    // The asterisks mark values of the previous record, which has no HP line.
    s = engine::StringFormat("{0}*\n{1:N0}*\n{2}:{3:D2}*", RankLetter(r.PrevRank), r.PrevHiScore, minutes, seconds);
  }
  s += "\n\n\n";
  s += engine::StringFormat("{0:N0}\n{1:N0}", r.GameWon + r.GameLost, r.GameWon);
  if (paperAndGold) s += engine::StringFormat("\n{0:N0}\n{1:N0}", r.PaperCollected, r.GoldCollected);
  return s;
}

void MMPLevelInfo::SetLevelInfo(const GDLevelItem& gdli) {
  // The address is kept for OnOk and LanguageChanged, so the level item must outlive its display
  // here.
  theLevelItem = &gdli;
  const bool energy = Flag(MenuVisibilityType::Energy);
  MenuUI::Show(&ButtonOkEnergyReq->gameObject(), energy);
  MenuUI::SetText(ButtonOkEnergyReq, engine::Format("N0", gdli.EnergyRequired) + "<sprite=4>");
  // Clears what a refused OnOk may have left from an earlier showing.
  MenuUI::Show(RefusalText ? &RefusalText->gameObject() : nullptr, false);
  MenuUI::Show(ButtonTopUp ? &ButtonTopUp->gameObject() : nullptr, false);
  GameEngine* ge = GameEngine::Instance();
  const GDLevelPack* pack = ge && ge->Data() ? ge->Data()->GetLevelPack(gdli.ParentId) : nullptr;
  // The pack id selects the kind: below 2000 story, 2000 to 2999 quest, from 3000 challenge. Story
  // levels show their own title, the others that of their pack, or nothing if the pack is not
  // found.
  if (gdli.ParentId < 2000) {
    MenuUI::SetText(info, MenuUI::TrF("~StoryLevel_N", gdli.Id));
    MenuUI::SetText(title, MenuUI::Tr(gdli.TitleSKey));
  } else {
    MenuUI::SetText(info, pack ? MenuUI::Tr(pack->TitleSKey) : std::string());
    MenuUI::SetText(title, MenuUI::TrF(gdli.ParentId >= 3000 ? "~ChallengeLevel_N" : "~QuestLevel_N", gdli.Id));
  }
  PDPack* pd = MenuUI::PlayerData();
  const PDLevelItem* r = pd ? pd->GetLevelItem(gdli.ParentId, gdli.Id) : nullptr;
  // A record still marked new counts as unplayed, so the description takes the place of the stats.
  const bool played = r && !r->IsNew;
  MenuUI::Show(Stats, played);
  if (Description) {
    MenuUI::Show(&Description->gameObject(), !played);
    MenuUI::SetText(Description, MenuUI::Tr(gdli.DescSKey));
  }
  if (played) {
    for (int i = 0; i < 3; ++i) MenuUI::SetStar(StarImg[i], i < r->StarsAchieved);
    // The previous result is shown just when the current score is 0 and an earlier one exists: 0
    // and 500 shows the earlier, 0 and 0 the current.
    const bool latest = r->HiScore != 0 || r->PrevHiScore <= 0;
    const bool pg = Flag(MenuVisibilityType::PaperAndGold);
    MenuUI::SetText(StatsHeading, StatsHeadingText(*r, latest, pg));
    MenuUI::SetText(StatsData, StatsDataText(*r, latest, pg));
  }
  FillLanternSlots();
  energyCounter = 0;
  currentEnergy = pd ? pd->Energy.Energy : 0;
}

void MMPLevelInfo::FillLanternSlots() {
  PDPack* pd = MenuUI::PlayerData();
  bool anySlot = false;
  for (int i = 0; i < SlotCount; ++i) {
    engine::Image* img = LanternImage[i];
    if (!img) continue;
    const PDSlotItem* slot =
        pd && static_cast<size_t>(i) < pd->Slot.SlotList.size() ? &pd->Slot.SlotList[static_cast<size_t>(i)] : nullptr;
    if (!slot || slot->IsHidden) {
      MenuUI::Show(&img->gameObject(), false);
      LanternShakeTimer[i] = -1;
      continue;
    }
    MenuUI::Show(&img->gameObject(), true);
    anySlot = true;
    // The slot may have been caught in mid-shake. Once its timer is -1 Update leaves it alone, so
    // it would stay tilted without this reset.
    img->transform().SetLocalRotation(engine::Quat::Identity);
    img->transform().SetLocalScale(engine::Vector3(1, 1, 1));
    const LocalisationManager* loc = LocalisationManager::instance;
    if (slot->LanternId == -1) {
      img->color = MenuUI::MutedColour;
      MenuUI::SetText(LanternLabel[i], "+");
      // Empty slots start staggered. With a duration of 1.6, slot 0 starts at 1.6 and wraps to its
      // shake at once, while slot 1 starts at 1.4 and follows 0.2 seconds later.
      LanternShakeTimer[i] = GV_ShakeDuration - 0.2f * static_cast<float>(i);
    } else {
      img->color = MenuUI::GoldText;
      // The lantern's name stands in for its picture until the lanterns have art.
      MenuUI::SetText(LanternLabel[i], loc ? loc->GetText(slot->LanternId) : std::to_string(slot->LanternId));
      LanternShakeTimer[i] = -1;
    }
  }
  if (LanternHeading) MenuUI::Show(&LanternHeading->gameObject(), anySlot);
}

bool MMPLevelInfo::OnOk() {
  if (!theLevelItem) return false;
  PDPack* pd = MenuUI::PlayerData();
  const float required = static_cast<float>(EnergyPrice(*theLevelItem));
  // Energy equal to the price is enough: 5 required with 5 left passes.
  if (pd && required <= pd->Energy.Energy) {
    // The two ways of spending are alternatives, and either one comes before the level is entered.
    if (menu && menu->TopResourcePane) {
      menu->TopResourcePane->ConsumeEnergy(required);
    } else {
      pd->Energy.Consume(required);
    }
    if (menu) {
      menu->PlayConfirm();
      menu->GotoLevel(*theLevelItem);
    }
    return true;
  }
  if (menu) {
    menu->PlayDenied();
    if (menu->TopResourcePane) menu->TopResourcePane->ShakeEnergy();
  }
  if (RefusalText) {
    MenuUI::SetText(RefusalText, MenuUI::Tr("~MenuNoEnergy"));
    MenuUI::Show(&RefusalText->gameObject(), true);
  }
  if (ButtonTopUp) MenuUI::Show(&ButtonTopUp->gameObject(), true);
  return false;
}

void MMPLevelInfo::OnCancel() {
  if (menu) menu->PlayConfirm();
  Hide();
}

void MMPLevelInfo::OnShowLanternEquip() {
  // The slots are filled again on closing, as the equipment may have changed. The callback holds
  // this popup, so it must still exist then.
  if (menu) menu->Popup_LanternEquip([this] { OnLanternEquipClose(); });
}

void MMPLevelInfo::OnLanternEquipClose() { FillLanternSlots(); }

void MMPLevelInfo::LanguageChanged() {
  // A closed popup needs no new texts, as SetLevelInfo writes them when a level is next set.
  if (theLevelItem && gameObject().activeSelf()) SetLevelInfo(*theLevelItem);
}

void MMPLevelInfo::Update() {
  // The energy is brought up to date on every tenth call, not on each frame.
  if (++energyCounter % 10 == 0) {
    if (PDPack* pd = MenuUI::PlayerData(); pd && pd->Energy.UpdateAndCheckForChange()) currentEnergy = pd->Energy.Energy;
  }
  // Unscaled time keeps the shake going even when the game's time scale is 0.
  const float dt = engine::Time::unscaledDeltaTime();
  for (int i = 0; i < SlotCount; ++i) {
    if (LanternShakeTimer[i] < 0 || !LanternImage[i]) continue;
    // Wraps the timer so the shake repeats: with a duration of 1.6, 1.59 + 0.02 becomes 0.01.
    LanternShakeTimer[i] = std::fmod(LanternShakeTimer[i] + dt, GV_ShakeDuration);
    const float t = LanternShakeTimer[i];
    float rot = GV_ShakeRotZ.Evaluate(t), scale = GV_ShakeScale.Evaluate(t);
    // Stands in for a rotation curve with fewer than two keys: a swing of up to 8 degrees that
    // fades out over 0.4 seconds, halved to 4 at 0.2, then rest until the timer wraps.
    if (GV_ShakeRotZ.keys.size() < 2) rot = t < 0.4f ? 8 * std::sin(t * 40) * (1 - t / 0.4f) : 0;
    if (GV_ShakeScale.keys.size() < 2) scale = 1;
    LanternImage[i]->transform().SetLocalRotation(engine::Quat::Euler(0, 0, rot));
    LanternImage[i]->transform().SetLocalScale(engine::Vector3(scale, scale, 1));
  }
}

}  // namespace ug
