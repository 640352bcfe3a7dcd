#pragma once
// The level list of one level pack (the story, or one quest's or challenge's pack): one
// button per level the player has reached, with stars, a "new" badge and the energy
// price, the pack's reward button, and a glide to the newest level.
#include <cstdint>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Label;
class ScrollRect;
}  // namespace engine

namespace ug {

struct GDLevelItem;
struct GDLevelPack;

class MMLevelItemButton : public MMButton {
 public:
  static constexpr const char* ClassName = "MMLevelItemButton";
  static constexpr float Height = 118;

  engine::Label* LevelTitle = nullptr;
  engine::Label* LevelDesc = nullptr;
  engine::Label* Reward = nullptr;
  engine::Label* Energy = nullptr;
  engine::Button* StatsButton = nullptr;
  engine::Graphic* StarImg[3] = {nullptr, nullptr, nullptr};
  const GDLevelItem* levelItem = nullptr;
  MainMenu2* menu = nullptr;

  // Makes a button under `parent`.
  static MMLevelItemButton* Create(engine::GameObject* parent, MainMenu2* menu);
  void SetData(const GDLevelItem& li) { levelItem = &li; }
  void InitialiseButton();
  void ShowStars(int count);
  int StarsShown() const;
  void OnClick();
  void CheckHasNew() override {}
};

class MMLevelPackPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMLevelPackPane";

  engine::GameObject* ContentTransform = nullptr;
  engine::GameObject* UnusedPool = nullptr;
  engine::Label* Header = nullptr;
  engine::Button* RewardButton = nullptr;
  engine::GameObject* RewardButtonPFX = nullptr;
  bool hasReward = false;
  bool hasClaimed = false;
  bool canClaim = false;
  const GDLevelPack* levelPack = nullptr;
  float scrollTimer = 0;
  engine::ScrollRect* scroller = nullptr;
  std::vector<MMLevelItemButton*> buttons;  // every button made, listed or spare

  void SetLevelPack(const GDLevelPack* lp);
  void InitialiseLevels();
  void UpdateRewardInfo();
  void OnViewReward();
  void onRewardClaim();
  // The listed buttons, in order.
  std::vector<MMLevelItemButton*> ListedButtons() const;
  void LanguageChanged() override;
  void Update() override;
};

}  // namespace ug
