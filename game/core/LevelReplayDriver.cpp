/*
 * Sends playback entries, key presses, taps on drawn buttons and a bot's choices through one gate,
 * Execute. Check decides from the live level whether the command is allowed, Run makes the call,
 * and only then is the command recorded and passed to the listener. OnFrame hands out the turns in
 * a fixed order: due playback, the keyboard once playback has run out, then the bot. EndFrame
 * closes the frame, so a command that comes later gets the next number. The queries at the end ask
 * for the runner afresh on each call; only spot placements and dialogue boxes are cached, with
 * keys that tell when an entry is stale.
 */
#include "game/core/LevelReplayDriver.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game/combat/TowerPlacement.h"
#include "game/core/LevelBot.h"
#include "game/hud/HUD_Buttons.h"
#include "game/hud/HUD_Dialog.h"
#include "game/hud/HUD_DialogInfo.h"
#include "game/hud/HUD_Game.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

// Commands a recording keeps without growing during play.
constexpr size_t RecordingCapacity = 4096;
// Frames between searches for a dialogue box the level has not shown yet.
constexpr int64_t DialogueLookupFrames = 30;

// The driver that receives taps on the drawn buttons (the newest one).
const LevelReplayDriver* tapOwner = nullptr;

// Returns false in every case, so a check can end in "condition || Refuse(why, ...)" and fill in
// the reason only when the condition fails. A null why is allowed.
bool Refuse(std::string* why, const char* text) {
  if (why) {
    *why = text;
  }
  return false;
}

}  // namespace

// The routers capture this and are global to HUD_Buttons, so the newest driver takes over the
// taps. A driver must stay at its address while its routers are set.
LevelReplayDriver::LevelReplayDriver(RunnerSource runnerInPlay) : runnerInPlay_(std::move(runnerInPlay)) {
  recorded_.reserve(RecordingCapacity);
  tapOwner = this;
  // The lambda reads frame_ when the tap comes, not when the router is set.
  HUD_Buttons::SetRouter([this](const std::string& name) {
    return Execute(LevelCommand::Pressing(frame_, name));
  });
  HUD_Buttons::SetCommandRouter([this](HUD_Buttons::Command command, const TowerPlacement* spot, int32_t towerId) {
    return RunTap(static_cast<int>(command), spot, towerId);
  });
}

LevelReplayDriver::~LevelReplayDriver() {
  // A session builds the next driver before the old one is destroyed. Without this test the old
  // destructor would clear the routers the new driver has just set.
  if (tapOwner == this) {
    tapOwner = nullptr;
    HUD_Buttons::SetRouter(nullptr);
    HUD_Buttons::SetCommandRouter(nullptr);
  }
}

// ---------------------------------------------------------------- frame

void LevelReplayDriver::OnFrame() {
  // The count moves here only if EndFrame did not run. The first call keeps frame 0; with EndFrame
  // the count is then 1 with the frame closed, and the next call stays at 1. Without EndFrame the
  // second call itself steps from 0 to 1. Either way a frame is counted once.
  if (frameOpen_) {
    ++frame_;
  }
  frameOpen_ = true;
  // Commands of one frame run in list order, and one whose frame has already passed runs at the
  // first chance. The loop stops at the first later command, so the list must be in frame order.
  while (nextPlayback_ < playback_.size() && playback_[nextPlayback_].frame <= frame_) {
    const LevelCommand& c = playback_[nextPlayback_++];
    std::string why;
    if (!Execute(c, &why)) {
      // Keep going: later commands may still apply, and the outcome shows the divergence.
      if (playbackRefusals_++ == 0) {
        // Only the first refusal keeps its text, as the later ones may just follow from it; the
        // counter takes them all.
        firstRefusal_ = FormatLevelCommand(c) + ": " + why;
      }
    }
  }
  // The keyboard is the player's once a playback has run out (a resumed level).
  if (PlaybackFinished()) {
    // An empty playback counts as finished, so without one the keys work from the first frame.
    ReadKeyboard();
  }
  if (bot_ && Runner()) {
    bot_->Think(*this);
  }
}

void LevelReplayDriver::EndFrame() {
  if (frameOpen_) {
    // A second call, or one before any OnFrame, changes nothing because the frame is not open.
    ++frame_;
    frameOpen_ = false;
  }
}

// Searches by comparing with what Spot returns, so a hidden spot is not found either and gives
// {-1, -1}, as a null spot does.
LevelSpotRef LevelReplayDriver::RefOf(const TowerPlacement* spot) const {
  for (int g = 0, groups = GroupCount(); spot && g < groups; ++g) {
    for (int i = 0, n = SpotCount(g); i < n; ++i) {
      if (Spot({g, i}) == spot) {
        return {g, i};
      }
    }
  }
  return {};
}

// A tap on the level's screens, run as the command it stands for.
bool LevelReplayDriver::RunTap(int command, const TowerPlacement* spot, int32_t towerId) {
  using C = HUD_Buttons::Command;
  using T = LevelCommandType;
  const LEManager* runner = Runner();
  switch (static_cast<C>(command)) {
    case C::Build:
      return Execute(LevelCommand::At(frame_, T::Build, RefOf(spot), towerId));
    case C::Upgrade:
      return Execute(LevelCommand::At(frame_, T::Upgrade, RefOf(spot)));
    case C::Boost:
      return Execute(LevelCommand::At(frame_, T::Boost, RefOf(spot)));
    case C::Sell:
      return Execute(LevelCommand::At(frame_, T::Sell, RefOf(spot)));
    case C::Move:
      return Execute(LevelCommand::At(frame_, T::Move, RefOf(spot)));
    case C::NextWave:
      return Execute(LevelCommand::At(frame_, T::NextWave));
    case C::SpeedUp:
    case C::SpeedNormal:
      // Two button commands become one Speed command: SpeedUp sets on to true, SpeedNormal to
      // false.
      return runner && Execute(LevelCommand::At(frame_, T::Speed, {}, 0, static_cast<C>(command) == C::SpeedUp));
    case C::Dismiss:
      return Execute(LevelCommand::At(frame_, T::Dismiss));
  }
  return false;
}

// A desktop player's shortcuts: Space or P pauses and resumes, F switches double speed,
// N presses next wave, Return taps the dialogue. They run as commands, so a recording
// keeps them; a playback ignores the keyboard.
void LevelReplayDriver::ReadKeyboard() {
  const engine::Input* in = engine::Input::Current();
  const LEManager* runner = Runner();
  if (!in || !runner) {
    return;
  }
  using engine::KeyCode;
  if (in->GetKeyDown(KeyCode::Space) || in->GetKeyDown(KeyCode::P)) {
    // The key toggles, but the command holds the wanted state: pressed in a running game it is
    // "pause on". A replay therefore does not depend on how often the key was pressed before.
    Execute(LevelCommand::At(frame_, LevelCommandType::Pause, {}, 0, !runner->IsPaused()));
  }
  if (in->GetKeyDown(KeyCode::F)) {
    Execute(LevelCommand::At(frame_, LevelCommandType::Speed, {}, 0, !runner->IsSpedUp()));
  }
  if (in->GetKeyDown(KeyCode::N)) {
    Execute(LevelCommand::At(frame_, LevelCommandType::NextWave));
  }
  if (in->GetKeyDown(KeyCode::Return)) {
    Execute(LevelCommand::At(frame_, LevelCommandType::Dismiss));
  }
}

// ---------------------------------------------------------------- commands

void LevelReplayDriver::Play(std::vector<LevelCommand> commands) {
  // Leaves frame_ alone: commands for frames already passed all run at the next OnFrame.
  playback_ = std::move(commands);
  nextPlayback_ = 0;
  playbackRefusals_ = 0;
  firstRefusal_.clear();
}

bool LevelReplayDriver::CanExecute(const LevelCommand& command, std::string* why) const {
  return Check(command, why);
}

// The order matters: a command that is refused, or that Run reports as not taken, never reaches
// the recording or the listener.
bool LevelReplayDriver::Execute(const LevelCommand& command, std::string* why) {
  if (!Check(command, why)) {
    return false;
  }
  if (!Run(command)) {
    return Refuse(why, "the button did not take the tap");
  }
  if (recording_ || listener_) {
    LevelCommand kept = command;
    // A caller's frame may differ from the real one, for example a late playback command, so the
    // copy gets the frame on which it ran.
    kept.frame = frame_;
    if (recording_) {
      recorded_.push_back(kept);
    }
    if (listener_) {
      listener_(kept);
    }
  }
  return true;
}

bool LevelReplayDriver::Check(const LevelCommand& c, std::string* why) const {
  LEManager* runner = Runner();
  if (!runner) {
    return Refuse(why, "no level in play");
  }
  const LEManagerHUD* hud = Hud();
  // Presses are judged before the completed test below, since a button can still be shown after
  // the level has ended, when the other commands are refused.
  if (c.type == LevelCommandType::Press) {
    // exit_ is not cleared when another level replaces the one left, so the serial decides: the
    // same runner refuses presses, a new one accepts them.
    if (!exit_.empty() && runner->PlaySerial() == leftRunner_) {
      return Refuse(why, "the level has been left");
    }
    return (hud && hud->ButtonShown(c.button)) || Refuse(why, "that button is not shown");
  }
  if (runner->IsLevelCompleted()) {
    return Refuse(why, "the level has ended");
  }
  const bool spotCommand = c.type == LevelCommandType::Build || c.type == LevelCommandType::Upgrade ||
                           c.type == LevelCommandType::Boost || c.type == LevelCommandType::Sell ||
                           c.type == LevelCommandType::Move;
  const TowerPlacement* spot = nullptr;
  if (spotCommand) {
    spot = Spot(c.spot);
    if (!spot) {
      return Refuse(why, "no such spot shown");
    }
    if (!hud) {
      return Refuse(why, "no tower menu");
    }
    // No spot can be tapped while the game is paused or a dialogue holds it.
    if (runner->IsPaused() || runner->IsDialogUp()) {
      return Refuse(why, "the game is paused");
    }
  }
  const LETowerRules& rules = runner->TowerRules();
  // The tower cases set this; the other cases return their own answer.
  TowerActionCheck check = TowerActionCheck::Ok;
  switch (c.type) {
    case LevelCommandType::Build:
      check = rules.CheckBuild(spot, c.towerId);
      break;
    case LevelCommandType::Upgrade:
      check = rules.CheckUpgrade(spot);
      break;
    case LevelCommandType::Boost:
      check = rules.CheckBoost(spot);
      break;
    case LevelCommandType::Sell:
      check = rules.CheckSell(spot);
      break;
    case LevelCommandType::Move:
      check = rules.CheckMoveHere(spot);
      break;
    case LevelCommandType::NextWave:
      return NextWaveOffered() || Refuse(why, "no next-wave button shown");
    case LevelCommandType::Speed: {
      const HUD_Game* bar = hud ? hud->hudGame : nullptr;
      if (!bar || !bar->nextButtonPanelActive) {
        return Refuse(why, "no speed button shown");
      }
      // The panel being up is not enough: the one button for the wanted speed must be shown, so
      // "speed fast" fails while only the normal-speed button is there.
      const bool shown = c.on ? bar->speedUpButtonShown : bar->speedNormButtonShown;
      return shown || Refuse(why, c.on ? "no speed-up button shown" : "no normal-speed button shown");
    }
    case LevelCommandType::Pause:
      // Pause asks for no button, only for a change of state.
      if (c.on == runner->IsPaused()) {
        return Refuse(why, c.on ? "already paused" : "not paused");
      }
      return true;
    case LevelCommandType::Dismiss:
      return DialogueShown() || Refuse(why, "no dialogue to dismiss");
    case LevelCommandType::Press:
      break;
  }
  return check == TowerActionCheck::Ok || Refuse(why, ToString(check));
}

// Uses the runner, and the HUD for a press, without testing for null, so it may be called only
// after Check has passed on the same command.
bool LevelReplayDriver::Run(const LevelCommand& c) {
  LEManager* runner = Runner();
  LEManagerHUD* hud = Hud();
  LETowerRules& rules = runner->TowerRules();
  switch (c.type) {
    case LevelCommandType::Build:
      return rules.BuildTower(Spot(c.spot), c.towerId);
    case LevelCommandType::Upgrade:
      return rules.UpgradeTower(Spot(c.spot));
    case LevelCommandType::Boost:
      return rules.BoostTower(Spot(c.spot));
    case LevelCommandType::Sell:
      return rules.SellTower(Spot(c.spot));
    case LevelCommandType::Move:
      return rules.MoveAvatarHere(Spot(c.spot));
    case LevelCommandType::NextWave:
      runner->OnNextWaveButton();
      return true;
    case LevelCommandType::Speed:
      if (c.on) {
        runner->OnSpeedUpButton();
      } else {
        runner->OnSpeedNormButton();
      }
      return true;
    case LevelCommandType::Pause:
      if (c.on) {
        runner->OnGamePause();
      } else {
        runner->OnGameResume();
      }
      return true;
    case LevelCommandType::Dismiss: {
      // The talking head's box first; an info popup under it waits its turn.
      FindDialogues(*runner);
      if (dialog_ && dialog_->IsVisible()) {
        // If the visible box refuses the tap, that is the answer; the tap is not passed on to the
        // popup.
        return dialog_->Dismiss();
      }
      return info_ && info_->Dismiss();
    }
    case LevelCommandType::Press:
      if (!hud->PressButton(c.button)) {
        return false;
      }
      // Read after the press, which may fill exitTaken; if it is empty the level does not count as
      // left.
      if (HUD_Buttons::LeavesLevel(c.button) && !hud->exitTaken.empty()) {
        exit_ = hud->exitTaken;
        leftRunner_ = runner->PlaySerial();
      }
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- what a player sees

LEManager* LevelReplayDriver::Runner() const {
  LEManager* runner = runnerInPlay_ ? runnerInPlay_() : nullptr;
  // A runner that is not yet initialised counts as no level, so the queries below answer null,
  // zero or false and commands are refused.
  return runner && runner->IsInitialised() ? runner : nullptr;
}

int LevelReplayDriver::GroupCount() const {
  const LEManager* runner = Runner();
  const LESpecificData* data = runner ? runner->LevelData() : nullptr;
  return data ? static_cast<int>(data->TheTowerGroup.size()) : 0;
}

int LevelReplayDriver::SpotCount(int group) const {
  const LEManager* runner = Runner();
  const LESpecificData* data = runner ? runner->LevelData() : nullptr;
  return data ? data->SpotCount(group) : 0;
}

TowerPlacement* LevelReplayDriver::Spot(LevelSpotRef ref) const {
  const LEManager* runner = Runner();
  const engine::GameObject* object =
      runner ? TowerPlacement::SpotObject(runner->LevelData(), ref.group, ref.index) : nullptr;
  if (!object) {
    return nullptr;
  }
  TowerPlacement* spot = nullptr;
  if (ref.group < SpotRoom && ref.index < SpotRoom) {
    // Row by group: group 2, index 3 uses entry 2 * 16 + 3 = 35. A group or index of 16 or more
    // skips the cache and is looked up on each call.
    SpotEntry& e = spots_[static_cast<size_t>(ref.group * SpotRoom + ref.index)];
    const uint64_t changes = engine::GameObject::ComponentChanges();
    if (e.object != object || e.componentChanges != changes || e.componentsVersion != object->componentsVersion()) {
      e = SpotEntry{object, changes, object->componentsVersion(), object->GetComponent<TowerPlacement>()};
    }
    spot = e.placement;
  } else {
    spot = object->GetComponent<TowerPlacement>();
  }
  // Tested on each call and not cached, since a spot can be shown or hidden without any component
  // changing.
  return spot && spot->gameObject().activeInHierarchy() ? spot : nullptr;
}

LEManagerHUD* LevelReplayDriver::Hud() const {
  const LEManager* runner = Runner();
  return LEManagerHUD::Of(runner);
}

bool LevelReplayDriver::NextWaveOffered() const {
  const LEManager* runner = Runner();
  const LEManagerHUD* hud = LEManagerHUD::Of(runner);
  const HUD_Game* bar = hud ? hud->hudGame : nullptr;
  return bar && bar->nextButtonPanelActive && bar->nextWaveButtonShown;
}

void LevelReplayDriver::FindDialogues(const LEManager& runner) const {
  // A search of the HUD's objects is dear: the boxes are kept once found, and one the
  // level does not have (yet: a screen may build its boxes later) is looked for again
  // only now and then.
  if (dialogRunner_ != runner.PlaySerial()) {
    dialog_ = nullptr;
    info_ = nullptr;
  } else if ((dialog_ && info_) || frame_ < nextDialogLookup_) {
    return;
  }
  dialogRunner_ = runner.PlaySerial();
  nextDialogLookup_ = frame_ + DialogueLookupFrames;
  if (!dialog_) {
    dialog_ = HUD_Dialog::Of(runner);
  }
  if (!info_) {
    info_ = HUD_DialogInfo::Of(runner);
  }
}

bool LevelReplayDriver::DialogueShown() const {
  const LEManager* runner = Runner();
  if (!runner) {
    return false;
  }
  FindDialogues(*runner);
  return (dialog_ && dialog_->IsVisible()) || (info_ && info_->IsVisible());
}

bool LevelReplayDriver::DialogueWaiting() const {
  const LEManager* runner = Runner();
  if (!runner) {
    return false;
  }
  FindDialogues(*runner);
  // A visible talking-head box answers alone, even if the popup is ready to close, matching the
  // order in which Run dismisses them.
  if (dialog_ && dialog_->IsVisible()) {
    return dialog_->IsWaitingForPlayer();
  }
  return info_ && info_->IsWaitingForDismiss();
}

}  // namespace ug
