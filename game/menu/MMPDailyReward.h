#pragma once
// The daily reward popup: the schedule as a grid of days, three a row (claimed days with
// their rewards, today's claimable day or the countdown to it, the days ahead with their
// amounts hidden). Today's claim goes through the player data's daily reward rules, which
// pay it and move the calendar on; the popup then shows what was received.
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

struct GDDailyRewardItem;
struct GDDailyRewardPack;
class MMPDailyReward;

class MMPDailyRewardItem : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMPDailyRewardItem";
  enum class State : int32_t { S0_NA = 0, S1_Claimed = 1, S2_CanClaim = 2, S3_NextClaim = 3, S4_FutureClaimable = 4 };
  static constexpr float Width = 140, Height = 150;

  engine::Label* Title = nullptr;
  engine::Label* Icon = nullptr;  // the reward's icon glyph
  engine::Label* Detail = nullptr;
  engine::Button* ClaimButton = nullptr;
  engine::GameObject* ClaimIcon = nullptr;  // the tick of a claimed day
  engine::Image* BGIcon = nullptr;
  const GDDailyRewardItem* gddri = nullptr;
  State state = State::S0_NA;
  int32_t dayNumber = 0;  // the day index in the schedule
  MMPDailyReward* owner = nullptr;

  static MMPDailyRewardItem* Create(engine::GameObject* parent, MMPDailyReward* owner);
  void Init(const GDDailyRewardItem& ri, int32_t idxInArr, int32_t dayIdx, int32_t dayClaimed, bool canClaimNow);
  // Today's day has become claimable while the popup is open.
  void RefreshCanClaimNow();
  void OnViewReward();
  // The detail line: amounts only on claimed days, "?" marks by size otherwise.
  static std::string DetailText(const GDDailyRewardItem& ri, bool claimed);

 private:
  void ApplyLook();
};

class MMPDailyReward : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPDailyReward";
  static constexpr int32_t ColumnCount = 3;
  static constexpr float Spacing = 10, Margin = 10;

  int32_t PreloadCount = 28;  // the most days a schedule shows
  engine::ScrollRect* ScrollView = nullptr;
  engine::GameObject* ContentRT = nullptr;
  std::vector<MMPDailyRewardItem*> ItemList;
  engine::Label* CountDownTimer2 = nullptr;  // today's title while it counts down
  float animScaleTimer = 0;
  int32_t todayIdx = 0;
  bool todayItemClaimable = false;
  MMPDailyRewardItem* todayItem = nullptr;
  int64_t lastRewardedTime = -1;
  int64_t timerToNextReward = 0;
  int32_t activeItemCount = 0;
  const GDDailyRewardPack* gddrp = nullptr;

  // Builds the popup under `parent` (a canvas), hidden.
  static MMPDailyReward* Create(engine::GameObject* parent, MainMenu2* menu);
  void InitAfterStartup();
  // Rebuilds the grid from the player's record; called on every opening.
  void Init();
  void InternalInit(int32_t dayClaimed, bool canClaimNow, bool autoScrollTo);
  void CalculateContentBound(int32_t itemCount);
  void ScrollToItemIdx3(int32_t idx, float delay);
  int32_t TodayIndex() const { return todayIdx; }
  // Claims today's reward; false (and the denied sound) when it is not due yet or the
  // schedule is used up.
  bool ClaimToday();
  void Update() override;

  // "h:mm.<sub>ss</sub>" for the seconds left, each part at least 0.
  static std::string CountdownText(int64_t remaining);

 private:
  // Scroll animation towards `scrollTarget` after `scrollDelay`.
  float scrollDelay = -1, scrollT = 0, scrollTarget = 0;
  bool scrolling = false;
};

}  // namespace ug
