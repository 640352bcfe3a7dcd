#pragma once
// The catalogue pane: the creatures and the towers the player has met, one entry per
// kind, on two tabs. An entry shows only once the save holds a record of it; a new one
// wears a badge until it is pressed.
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Image;
class Label;
class ScrollRect;
}  // namespace engine

namespace ug {

struct GDCreatureItem;
struct GDTowerItem;

enum class MMEmakiButtonType : int32_t { Tower = 0, Creature = 1 };

// A developer's list button of a creature or tower record: "C" or "T" and the id.
class MMEmakiItemButton : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMEmakiItemButton";
  engine::Image* Image = nullptr;
  engine::Label* Text = nullptr;
  MMEmakiButtonType buttonType = MMEmakiButtonType::Creature;
  const GDCreatureItem* creatureData = nullptr;
  const GDTowerItem* towerData = nullptr;

  void SetData(const GDCreatureItem& data);
  void SetData(const GDTowerItem& data);
  MMEmakiButtonType GetButtonType() const { return buttonType; }
};

// One catalogue entry.
class MMEmakiInfo : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMEmakiInfo";
  engine::Image* Image = nullptr;  // the card
  engine::Image* Icon = nullptr;
  engine::Label* IconText = nullptr;  // the kind's initial on its icon
  engine::Label* Title = nullptr;
  engine::Label* Description = nullptr;
  engine::GameObject* NewBadge = nullptr;
  bool IsTower = false;
  int32_t ObjectId = 0;
  MainMenu2* menu = nullptr;

  void UpdateView();
  void OnPressed();
  // The entry's description: what the table says and how much of the kind was met.
  std::string DescriptionText() const;
};

class MMEmakiPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMEmakiPane";
  enum class ViewType : int32_t { None = 0, Tower = 1, Insect = 2 };

  engine::Image* InsectBtnBG = nullptr;
  engine::Image* TowerBtnBG = nullptr;
  engine::ScrollRect* TowerScrollview = nullptr;
  engine::ScrollRect* InsectScrollview = nullptr;
  MMButton* InsectTab = nullptr;
  MMButton* TowerTab = nullptr;
  engine::Label* EmptyText = nullptr;  // nothing met yet in this view
  ViewType viewType = ViewType::None;
  std::vector<MMEmakiInfo*> entries;

  // Builds the tabs and one entry per kind of creature and tower in the tables.
  void Build(float topBarHeight);
  void InitAfterStartup() override;
  void OnFadeInStart() override;
  void LanguageChanged() override { OnFadeInStart(); }
  void ShowTowerView();
  void ShowInsectView();
  // An entry was pressed: the tabs' and the bottom bar's badges look again.
  void RecheckBadges();

 private:
  void ShowView(ViewType v);
  void UpdateEmpty();
};

}  // namespace ug
