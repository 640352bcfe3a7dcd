#pragma once
// Draws the end of a level from the state the end screen, its reward pane and the
// energy top-up panel keep: a dimmed level behind a panel with the title, the three
// stars, the four score lines and the rank; then the reward pane (the unlocked item
// to tap away, the gold and paper with the video offer, the ways on); the top-up
// panel over either; and the simulated rewarded video while it plays, with its close
// button. Every button is shown exactly while LEManagerHUD::ButtonShown says so, and
// pressing it is HUD_Buttons::Tap, the press a scripted player makes.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/hud/HUD_ViewParts.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace ug {

class LEManagerHUD;

class HUD_EndScreenView : public engine::Component {
 public:
  static constexpr const char* ClassName = "HUD_EndScreenView";

  static HUD_EndScreenView* Build(engine::GameObject& parent, LEManagerHUD* hud);

  void LateUpdate() override;
  void Sync();

  using ViewButton = HUD_ViewParts::NamedButton;

  // ---- the drawn tree ----
  engine::GameObject* canvas = nullptr;
  engine::GameObject* backdrop = nullptr;
  engine::GameObject* resultPanel = nullptr;
  engine::Label* title = nullptr;
  engine::GameObject* starGroup = nullptr;
  std::array<engine::Image*, 3> stars{};
  engine::GameObject* scoreGroup = nullptr;
  std::array<engine::Label*, 4> scoreNames{};
  std::array<engine::Label*, 4> scoreValues{};
  engine::GameObject* rankGroup = nullptr;
  engine::Label* rank = nullptr;
  engine::Label* energyBar = nullptr;
  engine::GameObject* rewardPanel = nullptr;
  engine::GameObject* itemGroup = nullptr;
  engine::Label* itemTitle = nullptr;
  engine::Label* itemName = nullptr;
  engine::Image* itemPicture = nullptr;
  engine::Label* itemPictureIcon = nullptr;
  engine::GameObject* amountGroup = nullptr;
  engine::Label* earnedTitle = nullptr;
  engine::Label* gold = nullptr;
  engine::Label* paper = nullptr;
  engine::Label* multiplier = nullptr;
  engine::GameObject* topupPanel = nullptr;
  engine::Label* topupTitle = nullptr;
  engine::Label* topupText = nullptr;
  engine::Label* topupGold = nullptr;
  engine::Label* topupEnergy = nullptr;
  engine::GameObject* videoOverlay = nullptr;
  engine::Label* videoText = nullptr;
  std::vector<ViewButton> buttons;

  ViewButton* Find(const std::string& name) { return HUD_ViewParts::FindButton(buttons, name); }

 private:
  void Localise();
  LEManagerHUD* hud_ = nullptr;
  std::string language_;
};

// Rank letters by ScoreRanking value (Rank_NA shows nothing).
const char* RankLetters(int rank);

}  // namespace ug
