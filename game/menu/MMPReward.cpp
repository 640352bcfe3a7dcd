/*
 * Shows one reward, pays it on a claim and holds back the close button until the claim effect has
 * played. InitAndShow must run first: it stores the reward's type, codes and pack id, which
 * payment and closing read later. A claim goes from OnClaimButton to ApplyReward, which credits
 * the player data and reports to analytics; then the menu's counters are refreshed and the owner's
 * callback is called. Update runs the effect and ends by offering the close button.
 */
#include "game/menu/MMPReward.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/level/WeaponSystemString.h"
#include "game/core/GameEngine.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

// Amounts of 20 and 5 give two lines; with only one above 0 there is no line break, and with
// neither the text is empty.
std::string MMPReward::PaperGoldText(int32_t paper, int32_t gold) {
  std::string s;
  if (paper > 0) s += engine::StringFormat("{0:N0}<sprite=5>", paper);
  if (paper > 0 && gold > 0) s += "\n";
  if (gold > 0) s += engine::StringFormat("{0:N0}<sprite=2>", gold);
  return s;
}

// The codes mean different things by type: paper and gold amounts for PaperGold, a lantern id in
// rCode1 for Lantern, and two energy reward codes for Energy. A questId of -1 marks a daily
// reward.
void MMPReward::InitAndShow(int32_t rType, int32_t rCode1, int32_t rCode2, int32_t cond, int32_t /*condV*/,
                            bool claimed, bool canClaim, std::function<void()> callback, int32_t questId) {
  storedRewardType = rType;
  storedRewardCode1 = rCode1;
  storedRewardCode2 = rCode2;
  levelPackId = questId;
  claimingReward = false;
  MenuUI::Show(RewardPFX, false);
  onClaim = std::move(callback);
  isClaimedFix = claimed;
  if (claimed) {
    MenuUI::Show(&ButtonClose->gameObject(), true);
    MenuUI::Show(&ButtonClaim->gameObject(), false);
    animationTimer = 1;
  } else {
    MenuUI::Show(&ButtonClose->gameObject(), !canClaim);
    MenuUI::Show(&ButtonClaim->gameObject(), canClaim);
    animationTimer = 0;
  }
  // Number of stars asked for. Star2Plus gives 2, so all three stars show with the first two set;
  // a condition other than these three gives -1 and hides the stars and their text.
  int on = 0;
  switch (static_cast<RewardCondition>(cond)) {
    case RewardCondition::Star3Plus: on = 3; break;
    case RewardCondition::Star2Plus: on = 2; break;
    case RewardCondition::Star1Plus: on = 1; break;
    default: on = -1; break;
  }
  MenuUI::Show(&RequirementText->gameObject(), on > 0);
  for (int i = 0; i < 3; ++i) {
    MenuUI::Show(&StarImg[i]->gameObject(), on > 0);
    MenuUI::SetStar(StarImg[i], i < on);
  }
  MenuUI::SetText(Title, MenuUI::Tr(claimed ? "~MenuRewardClaimed" : "~MenuReward"));
  MenuUI::Show(EnergyGroup, rType == static_cast<int32_t>(RewardType::Energy));
  MenuUI::Show(PaperGoldGroup, rType == static_cast<int32_t>(RewardType::PaperGold));
  MenuUI::Show(LanternGroup, rType == static_cast<int32_t>(RewardType::Lantern));
  switch (static_cast<RewardType>(rType)) {
    case RewardType::PaperGold: {
      MenuUI::SetText(pgDescPaperGold, PaperGoldText(rCode1, rCode2));
      MenuUI::Show(pgPaperIcon, rCode1 > 0);
      MenuUI::Show(pgGoldIcon, rCode2 > 0);
      // A single icon sits at x 0; the side offsets apply only when both amounts are paid.
      const bool both = rCode1 > 0 && rCode2 > 0;
      MenuUI::RectOf(pgPaperIcon)->SetAnchoredPosition({both ? pgPaperIconX : 0, 0});
      MenuUI::RectOf(pgGoldIcon)->SetAnchoredPosition({both ? pgGoldIconX : 0, 0});
      break;
    }
    case RewardType::Energy: {
      const auto text = PDEnergyPack::EnergyRewardCodeToString(rCode1, rCode2, [](const std::string& k) {
        return MenuUI::Tr(k);
      });
      MenuUI::SetText(egDesc, text.value_or(""));
      break;
    }
    case RewardType::Lantern: {
      if (rCode1 > 0) {
        GameEngine* ge = GameEngine::Instance();
        const LocalisationManager* loc = LocalisationManager::instance;
        // The lantern id doubles as its text id; without a localisation manager the bare number is
        // shown.
        MenuUI::SetText(lgDescName, loc ? loc->GetText(rCode1) : std::to_string(rCode1));
        std::string stats;
        if (const GDLanternItem* gd = ge && ge->Data() ? ge->Data()->GetLanternItemById(rCode1) : nullptr)
          WeaponSystemString::WeaponStructToString(stats, *gd, *gd);
        MenuUI::SetText(lgDescStats, stats);
      }
      break;
    }
    default: break;
  }
  ShowPopup();
}

void MMPReward::OnClaimButton() {
  MenuUI::Show(RewardPFX, true);
  // Starts the effect in Update. The close button, which InitAndShow hides for a claimable reward,
  // comes back when the effect ends.
  claimingReward = true;
  MenuUI::Show(&ButtonClaim->gameObject(), false);
  ApplyReward();
  // Runs after the payment so that the menu's counters can pick up the new balances.
  if (menu) menu->UpdateEnergyPaperGold();
  if (onClaim) onClaim();
}

void MMPReward::ApplyReward() {
  GameEngine* ge = GameEngine::Instance();
  if (!ge || !ge->Player()) return;
  PDPack& pd = ge->Player()->GetData();
  const bool daily = levelPackId == -1;
  const std::optional<int> quest = daily ? std::nullopt : std::optional<int>(levelPackId);
  switch (static_cast<RewardType>(storedRewardType)) {
    case RewardType::PaperGold:
      if (storedRewardCode1 > 0) {
        pd.Paper.Add(storedRewardCode1);
        GameEngineAnalytic::RewardSource("Paper", storedRewardCode1, quest);
        daily ? GameEngineAnalytic::DailyReward("Paper", static_cast<float>(storedRewardCode1))
              : GameEngineAnalytic::QuestReward(levelPackId, "Paper", static_cast<float>(storedRewardCode1));
      }
      if (storedRewardCode2 > 0) {
        pd.Gold.Add(storedRewardCode2);
        GameEngineAnalytic::RewardSource("Gold", storedRewardCode2, quest);
        daily ? GameEngineAnalytic::DailyReward("Gold", static_cast<float>(storedRewardCode2))
              : GameEngineAnalytic::QuestReward(levelPackId, "Gold", static_cast<float>(storedRewardCode2));
      }
      if (menu) menu->PlayReward_Good();
      break;
    case RewardType::Lantern: {
      PDGDLanternItem* l = pd.Lantern.GetLantern(storedRewardCode1, true);
      // Only a lantern still hidden is revealed and reported; a visible one changes nothing,
      // though the sound plays either way.
      if (l && l->pdData && l->pdData->IsHidden) {
        l->pdData->IsHidden = false;
        daily ? GameEngineAnalytic::DailyReward("Lantern", static_cast<float>(storedRewardCode1))
              : GameEngineAnalytic::QuestReward(levelPackId, "Lantern", static_cast<float>(storedRewardCode1));
      }
      if (menu) menu->PlayReward_Best();
      break;
    }
    case RewardType::Energy:
      pd.Energy.AddRewardCode(storedRewardCode1);
      pd.Energy.AddRewardCode(storedRewardCode2);
      // Recalculated after both codes are in, so the limit and rate can take them into account.
      pd.Energy.CalculateEnergyLimitAndRate();
      daily ? GameEngineAnalytic::DailyRewardEnergy(storedRewardCode1, storedRewardCode2)
            : GameEngineAnalytic::QuestRewardEnergy(levelPackId, storedRewardCode1, storedRewardCode2);
      if (menu) menu->PlayReward_Good();
      break;
    default: break;
  }
}

void MMPReward::OnCloseButton() {
  if (menu) menu->PlayConfirm();
  // Closing a lantern reward that was already claimed when the popup opened reveals the lantern
  // again, so a record that still has it hidden is corrected. This sends no analytics.
  if (isClaimedFix && storedRewardType == static_cast<int32_t>(RewardType::Lantern)) {
    GameEngine* ge = GameEngine::Instance();
    if (ge && ge->Player()) {
      PDGDLanternItem* l = ge->Player()->GetData().Lantern.GetLantern(storedRewardCode1, true);
      if (l && l->pdData) l->pdData->IsHidden = false;
    }
  }
  Hide();
}

void MMPReward::Update() {
  if (!claimingReward) return;
  // Unscaled time keeps the effect running while game time is paused. At 0.5 per second the timer
  // goes from 0 to 1 in 2 seconds, and the scale from 1 to 1.25.
  animationTimer = std::min(1.0f, animationTimer + engine::Time::unscaledDeltaTime() * AnimationDeltaTimeSpeed);
  if (RewardPFX) {
    const float s = 1 + 0.25f * animationTimer;
    RewardPFX->transform().SetLocalScale(engine::Vector3(s, s, 1));
  }
  if (animationTimer >= 1) {
    claimingReward = false;
    MenuUI::Show(&ButtonClose->gameObject(), true);
  }
}

}  // namespace ug
