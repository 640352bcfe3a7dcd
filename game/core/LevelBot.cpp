#include "game/core/LevelBot.h"

#include <algorithm>
#include <array>

#include "engine/core/Maths.h"
#include "game/combat/TowerPlacement.h"
#include "game/core/LevelReplayDriver.h"
#include "game/creatures/CreatureBase.h"
#include "game/data/GDTower.h"
#include "game/hud/LEManagerHUD.h"
#include "game/level/LE.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"
#include "game/level/LEManagerList.h"
#include "game/creatures/LEManagerPool.h"
#include "game/level/LESpecificData.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug {

namespace {

// A typical tower range for judging a spot's view of the paths.
constexpr float SurveyRange = 1.8f;
// Pieces each path segment is cut into when measuring a spot's view.
constexpr int SegmentSamples = 8;

// Towers that hurt creatures, in the order the basic bot likes them (the cheap shooter
// and the cannon alternate), and the one that only slows them.
constexpr std::array<int32_t, 4> DamageTowers{1000101, 1000301, 1000501, 1000401};
constexpr int32_t SlowTower = 1000201;
// At most one slowing tower for this many that do damage, and none before two of those.
constexpr int DamagePerSlow = 3;

int32_t BaseTowerId(int32_t id) {
  return id / 100 * 100 + 1;
}

}  // namespace

bool LevelBotButtons::Press(LevelReplayDriver& driver, bool readyForWave) {
  const int64_t frame = driver.Frame();
  if (driver.DialogueWaiting()) {
    if (dialogueSince < 0) {
      dialogueSince = frame;
    }
    if (frame - dialogueSince < LevelBot::ReactionFrames) {
      return false;
    }
    dialogueSince = -1;
    return driver.Execute(LevelCommand::At(frame, LevelCommandType::Dismiss));
  }
  dialogueSince = -1;
  if (driver.NextWaveOffered() && readyForWave) {
    if (nextWaveSince < 0) {
      nextWaveSince = frame;
    }
    if (frame - nextWaveSince < LevelBot::ReactionFrames) {
      return false;
    }
    nextWaveSince = -1;
    return driver.Execute(LevelCommand::At(frame, LevelCommandType::NextWave));
  }
  nextWaveSince = -1;
  return false;
}

bool LevelBotButtons::PressEndScreen(LevelReplayDriver& driver) {
  // In the order a player meets them; the first one shown is pressed.
  static constexpr std::array<const char*, 4> Order{"reward.item", "end.continue", "reward.menu", "end.menu"};
  const int64_t frame = driver.Frame();
  for (const char* name : Order) {
    const LevelCommand press = LevelCommand::Pressing(frame, name);
    if (!driver.CanExecute(press)) {
      continue;
    }
    if (endButtonSince < 0) {
      endButtonSince = frame;
    }
    if (frame - endButtonSince < LevelBot::ReactionFrames) {
      return false;
    }
    endButtonSince = -1;
    return driver.Execute(press);
  }
  endButtonSince = -1;
  return false;
}

bool LevelBot::LevelOver(LevelReplayDriver& driver) {
  const LEManager* runner = driver.Runner();
  return runner && runner->IsLevelCompleted();
}

std::unique_ptr<LevelBot> LevelBot::Create(std::string_view name) {
  if (name == "basic") {
    return std::make_unique<LevelBotBasic>();
  }
  if (name == "idle") {
    return std::make_unique<LevelBotIdle>();
  }
  return nullptr;
}

std::string LevelBot::NameList() {
  return "basic, idle";
}

// ---------------------------------------------------------------- idle

void LevelBotIdle::Think(LevelReplayDriver& driver) {
  if (driver.Frame() % ThinkFrames != 0) {
    return;
  }
  if (LevelOver(driver)) {
    buttons_.PressEndScreen(driver);
    return;
  }
  buttons_.Press(driver, true);
}

// ---------------------------------------------------------------- basic

void LevelBotBasic::Think(LevelReplayDriver& driver) {
  if (driver.Frame() % ThinkFrames != 0) {
    return;
  }
  if (LevelOver(driver)) {
    buttons_.PressEndScreen(driver);
    return;
  }
  Survey(driver);
  // One action a turn, as taps would come.
  if (TryMoveAvatar(driver)) {
    return;
  }
  bool saving = false;
  if (TryBuild(driver, saving)) {
    return;
  }
  if (TryUpgradeOrBoost(driver, false)) {
    return;
  }
  // Spare mana goes into boosts while creatures are on the trunk.
  const bool creatures = CreaturesOnTrunk(driver);
  if (creatures && TryUpgradeOrBoost(driver, true)) {
    return;
  }
  // The next wave once the mana is spent on what there is to build, or the trunk is clear.
  buttons_.Press(driver, !saving || !creatures);
}

void LevelBotBasic::Survey(LevelReplayDriver& driver) {
  int total = 0;
  const int groups = driver.GroupCount();
  for (int g = 0; g < groups; ++g) {
    const int n = driver.SpotCount(g);
    for (int i = 0; i < n; ++i) {
      if (driver.Spot({g, i})) {
        ++total;
      }
    }
  }
  const LEManager* runner = driver.Runner();
  const int paths = runner ? runner->ActivePathCount() : 0;
  if (total == knownSpotCount_ && paths == knownPathCount_) {
    return;
  }
  knownSpotCount_ = total;
  if (knownPathCount_ < 0) {
    WeighPaths(driver);
  }
  // A newly revealed path changes every spot's view of the paths in use.
  if (paths != knownPathCount_) {
    for (SpotInfo& s : spots_) {
      if (const TowerPlacement* spot = driver.Spot(s.ref)) {
        s.coverage = Coverage(driver, *spot);
      }
    }
  }
  knownPathCount_ = paths;
  int all = 0;
  for (int g = 0; g < groups; ++g) {
    all += driver.SpotCount(g);
  }
  if (spots_.capacity() < static_cast<size_t>(all)) {
    spots_.reserve(static_cast<size_t>(all));
  }
  // Keep what is known, add the newly shown spots, best view first.
  for (int g = 0; g < groups; ++g) {
    const int n = driver.SpotCount(g);
    for (int i = 0; i < n; ++i) {
      const TowerPlacement* spot = driver.Spot({g, i});
      if (!spot) {
        continue;
      }
      const LevelSpotRef ref{g, i};
      if (std::any_of(spots_.begin(), spots_.end(), [&](const SpotInfo& s) { return s.ref == ref; })) {
        continue;
      }
      spots_.push_back(SpotInfo{ref, Coverage(driver, *spot)});
    }
  }
  // The order is total (spots are unique), so a plain sort, which needs no buffer, gives it.
  std::sort(spots_.begin(), spots_.end(), [](const SpotInfo& a, const SpotInfo& b) {
    if (a.coverage != b.coverage) {
      return a.coverage > b.coverage;
    }
    return a.ref.group != b.ref.group ? a.ref.group < b.ref.group : a.ref.index < b.ref.index;
  });
}

void LevelBotBasic::WeighPaths(LevelReplayDriver& driver) {
  pathWeight_.fill(0);
  const LEManager* runner = driver.Runner();
  const LEManagerList* list = runner ? &runner->List() : nullptr;
  if (!list) {
    return;
  }
  // The waves' announcements name the path each wave walks; a path weighs what its
  // waves' creatures can take (at least one per wave).
  for (const std::unique_ptr<LE>& e : list->allLE) {
    const auto* wave = dynamic_cast<const LEWaveHooks*>(e.get());
    const int32_t path = wave ? wave->GetPathId() : -1;
    if (path < 0 || path >= static_cast<int32_t>(pathWeight_.size())) {
      continue;
    }
    pathWeight_[static_cast<size_t>(path)] += std::max(1.0f, wave->GetCreatureHPScore());
  }
}

float LevelBotBasic::Coverage(LevelReplayDriver& driver, const TowerPlacement& spot) const {
  const LEManager* runner = driver.Runner();
  const LESpecificData* data = runner ? runner->LevelData() : nullptr;
  if (!data) {
    return 0;
  }
  const engine::Vector3 p = spot.GetSpotPosition();
  // The paths the script has revealed (the ones creatures walk); every path before any is.
  const int revealed = std::min(runner->ActivePathCount(), LEManager::MaxPathCount);
  const bool weighed = std::any_of(pathWeight_.begin(), pathWeight_.end(), [](float w) { return w > 0; });
  float covered = 0;
  for (int k = 0; revealed > 0 ? k < revealed : data->GetPath(k) != nullptr; ++k) {
    const int pathId = revealed > 0 ? runner->PathIdAt(static_cast<size_t>(k)) : k;
    const Vantor::VNTLinearSplineW* spline = data->GetPath(pathId);
    if (!spline) {
      continue;
    }
    float weight = 1;
    if (weighed) {
      weight = pathId >= 0 && pathId < MaxWeighedPaths ? pathWeight_[static_cast<size_t>(pathId)] : 0;
    }
    if (weight <= 0) {
      continue;
    }
    float length = 0;
    for (int c = 0; c + 1 < spline->CPCountIncludeLast(); ++c) {
      const engine::Vector3 a = spline->GetCP(c).Position;
      const engine::Vector3 b = spline->GetCP(c + 1).Position;
      const float piece = glm::length(b - a) / SegmentSamples;
      for (int j = 0; j < SegmentSamples; ++j) {
        const float t = (static_cast<float>(j) + 0.5f) / SegmentSamples;
        if (glm::length(a + (b - a) * t - p) <= SurveyRange) {
          length += piece;
        }
      }
    }
    covered += weight * length;
  }
  return covered;
}

bool LevelBotBasic::TryMoveAvatar(LevelReplayDriver& driver) {
  const LEManager* runner = driver.Runner();
  if (!runner || !driver.Hud() || !runner->HasAvatar() || builds_ == 0) {
    return false;
  }
  // Once there is a tower to power, the avatar takes the empty spot nearest the best one.
  if (avatarSpot_.group >= 0) {
    return false;
  }
  const TowerPlacement* best = nullptr;
  for (const SpotInfo& s : spots_) {
    const TowerPlacement* spot = driver.Spot(s.ref);
    if (spot && spot->GetTowerData()) {
      best = spot;
      break;
    }
  }
  if (!best) {
    return false;
  }
  const engine::Vector3 centre = best->GetSpotPosition();
  LevelSpotRef pick;
  float pickDistance = 0;
  for (const SpotInfo& s : spots_) {
    const TowerPlacement* spot = driver.Spot(s.ref);
    if (!spot || runner->TowerRules().CheckMoveHere(spot) != TowerActionCheck::Ok) {
      continue;
    }
    const float d = glm::length(spot->GetSpotPosition() - centre);
    if (pick.group < 0 || d < pickDistance) {
      pick = s.ref;
      pickDistance = d;
    }
  }
  if (pick.group < 0) {
    return false;
  }
  if (!driver.Execute(LevelCommand::At(driver.Frame(), LevelCommandType::Move, pick))) {
    return false;
  }
  avatarSpot_ = pick;
  return true;
}

bool LevelBotBasic::TryBuild(LevelReplayDriver& driver, bool& saving) {
  const LEManager* runner = driver.Runner();
  if (!runner || !driver.Hud()) {
    return false;
  }
  const LETowerRules& rules = runner->TowerRules();
  // What stands (or is going up) already.
  int damage = 0, slow = 0;
  for (const SpotInfo& s : spots_) {
    const TowerPlacement* spot = driver.Spot(s.ref);
    const GDTowerItem* wd = spot ? spot->GetTowerData() : nullptr;
    if (spot && !wd) {
      wd = spot->GetPendingData();
    }
    if (!wd) {
      continue;
    }
    if (BaseTowerId(wd->Id) == SlowTower) {
      ++slow;
    } else {
      ++damage;
    }
  }
  const bool wantSlow = damage >= 2 && slow * DamagePerSlow < damage;
  for (const SpotInfo& s : spots_) {
    if (s.ref == avatarSpot_) {
      continue;
    }
    const TowerPlacement* spot = driver.Spot(s.ref);
    if (!spot || !spot->IsEmpty()) {
      continue;
    }
    // The preferred tower the menu offers here; when it is dear, an affordable one that
    // also does damage, else save up for it.
    int32_t preferred = 0, affordable = 0;
    auto consider = [&](int32_t id) {
      const TowerActionCheck check = rules.CheckBuild(spot, id);
      if (check != TowerActionCheck::Ok && check != TowerActionCheck::NotEnoughMana) {
        return;
      }
      if (!preferred) {
        preferred = id;
      }
      if (!affordable && check == TowerActionCheck::Ok) {
        affordable = id;
      }
    };
    if (wantSlow) {
      consider(SlowTower);
    }
    for (size_t k = 0; k < DamageTowers.size(); ++k) {
      // The first two alternate with the number built, so both kinds stand.
      const size_t i = k < 2 ? (k + static_cast<size_t>(damage)) % 2 : k;
      consider(DamageTowers[i]);
    }
    // A level that offers only the slowing tower still gets it once something can kill.
    if (!preferred && damage > 0) {
      consider(SlowTower);
    }
    if (!preferred) {
      return false;  // nothing useful to build here, nor on any other spot
    }
    const int32_t id = rules.CheckBuild(spot, preferred) == TowerActionCheck::Ok ? preferred : affordable;
    if (!id) {
      saving = true;
      return false;
    }
    if (!driver.Execute(LevelCommand::At(driver.Frame(), LevelCommandType::Build, s.ref, id))) {
      return false;
    }
    ++builds_;
    // Turn the camera to the new tower, as a player watching it go up would; the view
    // changes nothing in play.
    if (LEManager* live = driver.Runner(); live && live->CameraFocus()) {
      live->CameraFocus()->SetFocusPoint(spot->GetSpotPosition(), false);
    }
    return true;
  }
  return false;
}

bool LevelBotBasic::TryUpgradeOrBoost(LevelReplayDriver& driver, bool boost) {
  const LEManager* runner = driver.Runner();
  if (!runner || !driver.Hud()) {
    return false;
  }
  const LETowerRules& rules = runner->TowerRules();
  const LevelCommandType type = boost ? LevelCommandType::Boost : LevelCommandType::Upgrade;
  for (const SpotInfo& s : spots_) {
    const TowerPlacement* spot = driver.Spot(s.ref);
    if (!spot) {
      continue;
    }
    if (boost) {
      if (rules.CheckBoost(spot) != TowerActionCheck::Ok ||
          rules.GetMana() < rules.GetBoostCost(spot) + BoostReserve) {
        continue;
      }
    } else if (rules.CheckUpgrade(spot) != TowerActionCheck::Ok) {
      continue;
    }
    return driver.Execute(LevelCommand::At(driver.Frame(), type, s.ref));
  }
  return false;
}

bool LevelBotBasic::CreaturesOnTrunk(LevelReplayDriver& driver) const {
  const LEManager* runner = driver.Runner();
  const LEManagerPool* pool = LEManagerPool::Of(runner);
  if (!pool) {
    return false;
  }
  // The pool's own list: walking it costs nothing, where a visit would copy it.
  for (const CreatureBase* c : pool->GetActiveCreatures()) {
    if (c && c->IsStateActive()) {
      return true;
    }
  }
  return false;
}

}  // namespace ug
