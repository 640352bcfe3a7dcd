#pragma once
// The quest and challenge lists: one button per pack the player has reached; a pack that
// is not offered at this moment (time of day, weekdays, month or a date range) is shown
// dimmed and disabled, with a line that says when it opens.
#include <cstdint>
#include <string>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace ug {

struct GDLevelPack;

class MMQuestListButton : public MMButton {
 public:
  static constexpr const char* ClassName = "MMQuestListButton";
  static constexpr float Height = 150;

  engine::Label* LevelTitle = nullptr;
  engine::Label* LevelDesc = nullptr;
  engine::Label* LevelCount = nullptr;
  engine::Image* BackGroundImg = nullptr;
  engine::Label* NonAvailDesc = nullptr;
  engine::GameObject* RewardRow = nullptr;
  engine::Button* theButton = nullptr;
  const GDLevelPack* levelPack = nullptr;
  bool hasClaimed = false;
  bool canClaim = false;
  MainMenu2* menu = nullptr;

  static MMQuestListButton* Create(engine::GameObject* parent, MainMenu2* menu);
  void SetData(const GDLevelPack& lp, bool canPlay);
  void InitialiseButton(bool canPlay);
  void UpdateNonAvailableText();
  void CheckHasNew() override;
  void OnClick();

  // The availability line of a pack, or nullopt-like empty with `shown` false for packs
  // that are always open. `previous` is kept for a month outside 1..12.
  static std::string NonAvailableText(const GDLevelPack& lp, const std::string& previous, bool* shown);
};

// Marks a quest button in scene data; it has no behaviour of its own.
class MMQuestButton : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMQuestButton";
};

class MMQuestListPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMQuestListPane";

  engine::GameObject* ContentTransform = nullptr;
  engine::GameObject* UnusedPool = nullptr;
  engine::Label* Header = nullptr;
  const std::vector<GDLevelPack>* levelList = nullptr;
  std::vector<MMQuestListButton*> buttons;

  void SetLevelPack(const std::vector<GDLevelPack>* lp);
  void InitialiseLevels();
  std::vector<MMQuestListButton*> ListedButtons() const;
  void LanguageChanged() override;

  static bool MetDependency(const GDLevelPack& lp);
  static bool MetDependency(int32_t levelPackId);
  static bool CanShowLevelPack(const GDLevelPack& gdLP);
  static bool CanShowLevelPack_TimeBlock(const GDLevelPack& lp);
  static bool CanShowLevelPack_DayBits(const GDLevelPack& lp);
  static bool CanShowLevelPack_Month(const GDLevelPack& lp);
  static bool CanShowLevelPack_DateRange(const GDLevelPack& lp);
};

}  // namespace ug
