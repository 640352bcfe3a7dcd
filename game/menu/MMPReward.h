#pragma once
// The reward popup: what a pack's (or a day's) reward pays, the stars it asks for, and the
// claim button that pays it once, with a short claim animation.
#include <cstdint>
#include <functional>
#include <string>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Label;
}  // namespace engine

namespace ug {

class MMPReward : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPReward";
  enum class AnimRewardState : int32_t { None = 0, Unclaimed = 1, Claimed = 2 };

  float AnimationDeltaTimeSpeed = 0.5f;
  std::function<void()> onClaim;
  engine::Label* Title = nullptr;
  engine::Label* RequirementText = nullptr;
  engine::Graphic* StarImg[3] = {nullptr, nullptr, nullptr};
  engine::GameObject* RewardPFX = nullptr;
  engine::Button* ButtonClaim = nullptr;
  engine::Button* ButtonClose = nullptr;
  engine::GameObject* EnergyGroup = nullptr;
  engine::Label* egDesc = nullptr;
  engine::GameObject* PaperGoldGroup = nullptr;
  engine::GameObject* pgPaperIcon = nullptr;
  engine::GameObject* pgGoldIcon = nullptr;
  engine::Label* pgDescPaperGold = nullptr;
  float pgPaperIconX = 40, pgGoldIconX = -40;
  engine::GameObject* LanternGroup = nullptr;
  engine::Label* lgDescName = nullptr;
  engine::Label* lgDescStats = nullptr;
  engine::Image* lgImage = nullptr;
  int32_t storedRewardType = 0, storedRewardCode1 = 0, storedRewardCode2 = 0;
  bool claimingReward = false;
  float animationTimer = 0;
  int32_t levelPackId = -1;
  bool isClaimedFix = false;

  void InitAndShow(int32_t rType, int32_t rCode1, int32_t rCode2, int32_t cond, int32_t condV, bool claimed,
                   bool canClaim, std::function<void()> callback, int32_t questId);
  void OnClaimButton();
  void OnCloseButton();
  void Update() override;

  // "{paper}<sprite=5>", a line break, "{gold}<sprite=2>" for the amounts above 0.
  static std::string PaperGoldText(int32_t paper, int32_t gold);

 private:
  void ApplyReward();
};

}  // namespace ug
