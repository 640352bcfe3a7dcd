#pragma once
// The buttons of the level's screens by name, so a tap on screen, a scripted player
// and a replay press the same button the same way:
//   pause                                   the game bar's pause button
//   menu.resume  menu.restart  menu.quit    the pause menu's main pane
//   menu.restart.ok  menu.restart.cancel    its restart pane
//   menu.quit.ok  menu.quit.cancel          its quit pane
//   end.continue                            the win screen's button to the rewards
//   end.menu  end.retry                     the loss screen's buttons
//   reward.item                             tap the shown reward item away
//   reward.ad                               watch the video for the multiplier
//   reward.menu  reward.next  reward.replay leave: main menu, next level, again
//   topup.ok  topup.cancel                  the energy top-up panel
//   ad.close                                close the playing video early
// LEManagerHUD::ButtonShown and PressButton answer for each.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ug {

class LEManagerHUD;
class TowerPlacement;

namespace HUD_Buttons {

// Every button name, in the order above.
const std::vector<std::string>& Names();
bool IsKnown(const std::string& name);
// A press that leaves the level when it goes through (the end and pause screens' ways out).
bool LeavesLevel(const std::string& name);

// A tap on a drawn button: through the installed router (the command driver, which
// records it), else pressed at once. False when the button did not take the tap.
using Router = std::function<bool(const std::string& name)>;
void SetRouter(Router router);
bool Tap(LEManagerHUD* hud, const std::string& name);

// The other taps that change the game: a tower menu's confirmed button (with its spot
// and, to build, the level-1 tower id), the next-wave and speed buttons, a tap on the
// dialogue. Through the installed command router (the command driver, which records
// them like every other command), else at once by `direct`.
enum class Command { Build, Upgrade, Boost, Sell, Move, NextWave, SpeedUp, SpeedNormal, Dismiss };
using CommandRouter = std::function<bool(Command command, const TowerPlacement* spot, int32_t towerId)>;
void SetCommandRouter(CommandRouter router);
bool TapCommand(Command command, const TowerPlacement* spot, int32_t towerId, const std::function<void()>& direct);
inline bool TapCommand(Command command, const std::function<void()>& direct) {
  return TapCommand(command, nullptr, 0, direct);
}

}  // namespace HUD_Buttons
}  // namespace ug
