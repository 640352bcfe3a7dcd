/*
 * Fills and animates the bars and the main pane that frame the menu. On fade-in the resource,
 * bottom and main panes read the current player data and show or hide their buttons by it. The
 * resource bar then keeps working per frame: fade-in copies the balances into target fields, and
 * Update rolls the labels towards them, polls energy twice a second and steps the shakes that the
 * Shake methods start. Shown amounts start at -1, so the first pass writes a label even for a
 * balance of zero.
 */
#include "game/menu/MMBars.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDClock.h"
#include "game/player/PDManager.h"

namespace ug {

namespace {


// Without player data every part counts as hidden.
bool Visible(MenuVisibilityType t) {
  const PDPack* pd = MenuUI::PlayerData();
  return pd && pd->IsMenuVisible(t);
}

}  // namespace

// ---------------------------------------------------------------- top bar

void MMTopPane::LanguageChanged() {}

// ---------------------------------------------------------------- resource bar

GDAnimCurve MMTopResourcePane::GV_ShakePosX = GDAnimCurve::Linear(0, 0, 0, 0);
float MMTopResourcePane::GV_ShakeDuration = 0.5f;

// Each value is replaced on its own, so a set that has a curve but no float keeps the default
// duration.
void MMTopResourcePane::LoadCurves() {
  GameEngine* ge = GameEngine::Instance();
  const AssetData_AnimCurveSet* set = ge ? ge->GDAAnimCurveData().GetAsset("ResourceShake") : nullptr;
  if (!set) return;
  if (!set->CurveList.empty()) GV_ShakePosX = set->CurveList[0];
  if (!set->FloatList.empty()) GV_ShakeDuration = set->FloatList[0];
}

// Only sets up the roll; Update does the drawing. Timer 0 starts a roll and 1 means idle, so equal
// amounts cost no label writes.
void MMTopResourcePane::CheckForPaperAndGoldChanges() {
  const PDPack* pd = MenuUI::PlayerData();
  if (!pd) return;
  tgtPaperAmount = pd->Paper.Value();
  tgtGoldAmount = pd->Gold.Value();
  paperGoldUpdatetimer = (tgtPaperAmount == paperAmount && tgtGoldAmount == goldAmount) ? 1.0f : 0.0f;
}

// The pointer to the energy pack is looked up once and then kept, so the player data must stay in
// place while this pane lives. A negative energyAmount forces the first write even if the pack
// reports no change.
void MMTopResourcePane::UpdateUI_Energy() {
  if (!pdEnergy) {
    if (PDPack* pd = MenuUI::PlayerData()) pdEnergy = &pd->Energy;
  }
  if (!pdEnergy) return;
  if (pdEnergy->UpdateAndCheckForChange() || energyAmount < 0) UpdateEnergyUINow();
}

void MMTopResourcePane::UpdateEnergyUINow() {
  if (!pdEnergy) return;
  // Rounded down, so 4.9 shows as 4 and a point appears only once it is whole.
  energyAmount = static_cast<int32_t>(std::floor(pdEnergy->Energy));
  MenuUI::SetText(TextEnergy, engine::Format("N0", energyAmount));
}

// Writes the label at once instead of leaving it to the next half-second poll.
void MMTopResourcePane::ConsumeEnergy(float amount) {
  if (!pdEnergy) UpdateUI_Energy();
  if (!pdEnergy) return;
  pdEnergy->Consume(amount);
  UpdateEnergyUINow();
}

// The gap must be greater than 1: with a maximum of 30, energy 29 gives false and 28.5 gives true.
bool MMTopResourcePane::CanTopUp() const { return pdEnergy && pdEnergy->MaxEnergy - pdEnergy->Energy > 1; }

// Steps are 60 seconds long, counted from lastRechargeTime. With 130 seconds elapsed, 130 % 60 =
// 10 leaves 50, shown as "0:50"; exactly 120 elapsed shows "1:00". A clock behind the last
// recharge counts as 0 elapsed.
std::string MMTopResourcePane::CountdownText(const PDEnergyPack& energy, int64_t now) {
  if (energy.Energy >= energy.MaxEnergy) return {};
  const int64_t elapsed = std::max<int64_t>(0, now - energy.lastRechargeTime);
  const int64_t left = std::max<int64_t>(0, 60 - elapsed % 60);
  return engine::StringFormat("{0}:{1:D2}", static_cast<int>(left / 60), static_cast<int>(left % 60));
}

void MMTopResourcePane::OnFadeInStart() {
  MenuUI::Show(PaperAndGoldGO, Visible(MenuVisibilityType::PaperAndGold));
  MenuUI::Show(EnergyGO, Visible(MenuVisibilityType::Energy));
  CheckForPaperAndGoldChanges();
  UpdateUI_Energy();
}

// Both offsets get the same x, so the label slides without changing width. They are set outright
// and end at 0, so a label that shakes must rest at horizontal offsets of 0.
void MMTopResourcePane::StepShake(Shake& s, engine::Label* label) {
  if (!s.on || !label) return;
  auto* rt = label->gameObject().GetComponent<engine::RectTransform>();
  if (s.t >= GV_ShakeDuration) {
    s.on = false;
    rt->offsetMin.x = 0;
    rt->offsetMax.x = 0;
    return;
  }
  float x = GV_ShakePosX.Evaluate(s.t);
  if (GV_ShakePosX.keys.size() < 2) x = 14 * std::sin(s.t * 50) * (1 - s.t / GV_ShakeDuration);
  rt->offsetMin.x = x;
  rt->offsetMax.x = x;
  s.t += engine::Time::fixedUnscaledDeltaTime();
}

void MMTopResourcePane::Update() {
  if (paperGoldUpdatetimer < 1) {
    paperGoldUpdatetimer += engine::Time::unscaledDeltaTime();
    const float k = std::clamp(paperGoldUpdatetimer, 0.0f, 1.0f);
    // Squaring k makes the count start slowly and speed up: from 100 to 200, k = 0.5 shows 125.
    // The shown amount stays at its starting value until the roll ends, so each frame measures
    // from the same point.
    auto roll = [k](int32_t shown, int32_t target) {
      return static_cast<int32_t>(static_cast<float>(shown) + (static_cast<float>(target - shown)) * k * k);
    };
    if (tgtPaperAmount != paperAmount) MenuUI::SetText(TextPaper, engine::Format("N0", roll(paperAmount, tgtPaperAmount)));
    if (tgtGoldAmount != goldAmount) MenuUI::SetText(TextGold, engine::Format("N0", roll(goldAmount, tgtGoldAmount)));
    // The last step writes the integer targets themselves, because a float cannot hold every large
    // int32 exactly.
    if (paperGoldUpdatetimer >= 1) {
      paperAmount = tgtPaperAmount;
      goldAmount = tgtGoldAmount;
      MenuUI::SetText(TextPaper, engine::Format("N0", paperAmount));
      MenuUI::SetText(TextGold, engine::Format("N0", goldAmount));
    }
  }
  const double now = engine::Time::time();
  if (energyLastUpdateTime < 0 || now - energyLastUpdateTime >= 0.5) {
    energyLastUpdateTime = now;
    UpdateUI_Energy();
  }
  if (pdEnergy) MenuUI::SetText(TextEnergyTimer, CountdownText(*pdEnergy, PDClock::Now()));
  StepShake(shakeGold, TextGold);
  StepShake(shakePaper, TextPaper);
  StepShake(shakeEnergy, TextEnergy);
}

// ---------------------------------------------------------------- bottom bar

void MMBottomPane::OnFadeInStart() {
  const bool emaki = Visible(MenuVisibilityType::Emaki);
  const bool store = Visible(MenuVisibilityType::Store);
  const bool lantern = Visible(MenuVisibilityType::Lantern);
  // The daily reward has no flag of its own here; it appears together with paper and gold.
  const bool daily = Visible(MenuVisibilityType::PaperAndGold);
  if (BtnEmaki) MenuUI::Show(&BtnEmaki->gameObject(), emaki);
  if (BtnStore) MenuUI::Show(&BtnStore->gameObject(), store);
  if (BtnLantern) MenuUI::Show(&BtnLantern->gameObject(), lantern);
  if (BtnDailyReward) MenuUI::Show(&BtnDailyReward->gameObject(), daily);
  // The dummy is shown exactly when the real store button is to be hidden.
  if (BtnStoreDummy) MenuUI::Show(&BtnStoreDummy->gameObject(), !store);
  for (engine::Button* b : {BtnEmaki, BtnStore, BtnLantern}) {
    // Runs after the Show calls above, so activeSelf already has this fade-in's state.
    if (!b || !b->gameObject().activeSelf()) continue;
    if (auto* mb = b->gameObject().GetComponent<MMButton>()) mb->CheckHasNew();
  }
  if (DailyRewardBadge) {
    PDPack* pd = MenuUI::PlayerData();
    MenuUI::Show(DailyRewardBadge, pd && pd->DailyReward && pd->DailyReward->CheckCanClaim());
  }
}

// ---------------------------------------------------------------- main pane

void MMMainPane::OnFadeInStart() {
  PDPack* pd = MenuUI::PlayerData();
  if (StoryButton) {
    StoryButton->SetVisible(true);
    StoryButton->CheckHasNew();
  }
  // Refreshed before the quest and challenge questions below are put to the same player data.
  if (pd) pd->UpdateLevelPackInfo();
  if (QuestButton) {
    // The story button is shown regardless, but without player data quests and challenges stay
    // hidden.
    QuestButton->SetVisible(pd && pd->IsQuestAvailable());
    QuestButton->SetIsNew(pd && pd->HasNewQuest());
  }
  if (ChallengeButton) {
    ChallengeButton->SetVisible(pd && pd->IsChallengeAvailable());
    ChallengeButton->SetIsNew(pd && pd->HasNewChallenge());
  }
}

}  // namespace ug
