// The runner's services to the rest of the level: trunk health, mana, random
// numbers, range queries, effects and system objects, path colours, the next-wave
// panel with pause and speed, audio tracks and cutscene hiding.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "game/level/WeaponSystem.h"
#include "game/player/GameSettings.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/data/GDCreature.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LEPrefabs.h"
#include "game/level/LESpecificData.h"
#include "game/player/LevelStatusInfo.h"
#include "game/splines/VNTLinearSplineW.h"

namespace ug {

// ---------------------------------------------------------------- creatures, trunk, mana

void LEManager::CreatureWin(LECreatureHooks* cb) {
  // Towers get the same CreatureKilled call as for a defeated creature, so they hear of it
  // whichever way it leaves. They are told first, because the trunk damage below can end the
  // level.
  if (lemPool) lemPool->ForEachActiveTower([cb](LETowerHooks& t) { t.CreatureKilled(cb); });
  const GDCreatureItem* data = cb ? cb->GetCreatureData() : nullptr;
  if (data) TrunkTakeDamage(data->Damage);
}

void LEManager::CreatureLose(LECreatureHooks* cb) {
  const GDCreatureItem* data = cb ? cb->GetCreatureData() : nullptr;
  // Once the level is completed the totals stay as they are, but the towers are still told below.
  if (!levelCompleted_ && data && levelStatusInfo_) {
    levelStatusInfo_->currPoint_CreatureHP += data->HP;
    levelStatusInfo_->currPoint_CreaturePoint += data->Points;
  }
  if (lemPool) lemPool->ForEachActiveTower([cb](LETowerHooks& t) { t.CreatureKilled(cb); });
}

void LEManager::AddManaFromCreatureDefeat(float mana) {
  if (levelCompleted_) return;
  economy_.AddMana(mana);
  if (LEGameBarHooks* bar = GameBar()) {
    bar->UpdateMana();
    // The text size depends on this single gain, not on the total: a gain of 14 shows at 1.5, a
    // gain of 15 or more at 2.5.
    bar->SetManaFontSize(mana < 15 ? 1.5f : 2.5f);
  }
}

void LEManager::AttachHUD(LEHUDHooks* hud) {
  hud_ = hud;
  // The link runs both ways: the runner keeps the HUD and the HUD learns its runner. Passing null
  // only drops the runner's side.
  if (hud) hud->LinkRunner(this);
}

void LEManager::InitTowerRules() {
  LEEngineHost& host = Host();
  // Reads hasAvatar_, which InitLevel sets, so InitLevel has to run first for the move and boost
  // buttons to come out right. Without a weapon system there is no mana boost.
  const WeaponSystem* weapons = host.GetWeaponSystem();
  towerRules_.Init(host.GetPDManager(), hasAvatar_, weapons && weapons->LanternSpecial_HasManaBoost());
}

// Also takes negative amounts, which is how the tower rules charge for building, upgrading and
// boosting. Unlike AddManaFromCreatureDefeat it still works after the level is completed.
void LEManager::AddMana(float delta) {
  economy_.AddMana(delta);
  if (LEGameBarHooks* bar = GameBar()) bar->UpdateMana();
}

void LEManager::TrunkTakeDamage(float damage) {
  if (levelCompleted_) return;
  // The economy changes first, because the bar, the trunk visual, the defeat test and the shake
  // all depend on the new health. A fatal hit still shakes the camera and starts the heartbeat
  // after the defeat has been handled.
  economy_.TakeTrunkDamage(damage);
  if (LEGameBarHooks* bar = GameBar()) bar->UpdateTrunkHP();
  UpdateTrunkVisual();
  if (economy_.TrunkHP() <= 0) LevelHasBeenDefeated();
  ShakeCamera(damage);
  StartHeartbeat(4.0f, 1.0f, 1.0f);
}

void LEManager::ShakeCamera(float damage) {
  // Low trunk health is tested before the size of the hit, so it decides when both apply. With
  // TrunkHP01 at 0.15 a hit of 6 gives 0.8, while the same hit at 0.5 gives 1.0. Small hits on a
  // healthy trunk keep 0.4.
  float power = 0.4f;
  if (economy_.TrunkHP01() < 0.1f) {
    power = 1.0f;
  } else if (economy_.TrunkHP01() < 0.2f) {
    power = 0.8f;
  } else if (damage >= 5) {
    power = 1.0f;
  } else if (damage >= 2.5f) {
    power = 0.7f;
  }
  lastShakePower_ = power;
  GameSettings* settings = Host().GetSettings();
  // Missing settings count as vibration switched on.
  if (!settings || settings->Vibration()) Host().Vibrate();
  if (levelSpecificData_ && levelSpecificData_->TheCameraShaker)
    levelSpecificData_->TheCameraShaker->ApplyShake(power);
}

void LEManager::OnCurse() {
  if (lemPool) lemPool->ForEachActiveCreature([](LECreatureHooks& c) { c.SetCurse(10); });
}

// ---------------------------------------------------------------- level values, random numbers

void LEManager::InitLevel(float hp, float hpMax, float mana, float manaRegen, const std::string& seedStr,
                          bool hAvatar) {
  hasAvatar_ = hAvatar;
  // A value of -1 or less means "keep what the economy has"; 0 is a real value and is set.
  if (hp > -1) economy_.SetTrunkHP(hp);
  if (hpMax > -1) economy_.SetTrunkMaxHP(hpMax);
  if (mana > -1) economy_.SetSpiritMana(mana);
  if (manaRegen > -1) {
    // The lantern bonus is added only on top of a regeneration passed in by the caller. When
    // manaRegen is -1 the old rate stays and no bonus is applied.
    float regen = manaRegen;
    if (hasAvatar_) {
      if (const WeaponSystem* weapons = Host().GetWeaponSystem())
        regen += weapons->LanternSpecial_AdditionalManaRegen();
    }
    economy_.SetSpiritManaRegen(regen);
  }
  // One seed, three generators: each draws its own sequence from the same start.
  random_.Seed(seedOverride_.empty() ? seedStr : seedOverride_);
  // The service has to be known by now, for example through LoadSystemPrefab; with none, nothing
  // is shown or hidden.
  if (avatarService) {
    if (hAvatar) {
      avatarService->ShowOnScene();
    } else {
      avatarService->HideFromScene();
    }
  }
}

// Keep each wrapper on its own generator. Drawing a mechanic number from the wave sequence would
// shift every later wave draw, and the same seed would no longer give the same waves.
float LEManager::MechanicRandom(float max) {
  return random_.Mechanic(0.0f, max);
}
float LEManager::MechanicRandom(float min, float max) {
  return random_.Mechanic(min, max);
}
float LEManager::WaveRandom(float min, float variance) {
  return random_.Wave(min, variance);
}
int LEManager::WaveRandom(int range) {
  return random_.Wave(range);
}
int LEManager::TPMoveHereRandom(int range) {
  return random_.MoveHere(range);
}

// ---------------------------------------------------------------- range queries

bool LEManager::IsCreatureInRange(const LECreatureHooks* cb, const engine::Vector3& pos, float range) const {
  if (!cb || !cb->IsStateActive()) return false;
  const engine::Vector3 d = cb->GetPosition() - pos;
  // Compares squared lengths, which avoids a square root. The limit itself is outside: at distance
  // 3 with range 3, 9 < 9 is false.
  return engine::Vec3::Dot(d, d) < range * range;
}

const std::array<LECreatureHooks*, LEManager::CBForPhysicsMaxSize>& LEManager::CreatureWithinRange(
    const engine::Vector3& pos, float range) {
  // The array is a shared buffer, cleared and refilled by each call, so a caller must finish with
  // the result, or copy it, before asking again. Creatures are packed at the front and unused
  // slots stay null.
  cbForPhysicsOverlap_.fill(nullptr);
  overlapColliders_.fill(nullptr);
  const int count = engine::Physics::OverlapSphere(pos, range, overlapColliders_, CreatureLayerMask);
  int out = 0;
  for (int i = 0; i < count && i < CBForPhysicsMaxSize; ++i) {
    engine::Collider* c = overlapColliders_[static_cast<size_t>(i)];
    if (!c) continue;
    // Colliders with no creature above them are skipped without leaving a gap, which is why out
    // counts apart from i. A creature with two colliders in the sphere is listed twice, so callers
    // that must act once per creature need to check for repeats.
    if (auto* cb = c->gameObject().GetComponentInParent<LECreatureHooks>(true))
      cbForPhysicsOverlap_[static_cast<size_t>(out++)] = cb;
  }
  return cbForPhysicsOverlap_;
}

// ---------------------------------------------------------------- effects, system objects

void LEManager::SpawnImpactForward(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) {
  engine::GameObject* fx = BulletImpact(impactIdx);
  if (!fx) return;
  fx->transform().SetPositionAndRotation(pos, engine::Quat::LookRotation(normal));
  // There is one effect object per impact kind, moved to the latest hit, and the emission count
  // adds up in impactEmits_. The index is known to be valid for bulletImpact_, since BulletImpact
  // returned an object.
  impactEmits_[static_cast<size_t>(impactIdx)] += 20;
}

void LEManager::SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal) {
  engine::GameObject* fx = BulletImpact(impactIdx);
  if (!fx) return;
  // Turns the effect's up axis onto the surface normal, where SpawnImpactForward points its
  // forward axis along it.
  fx->transform().SetPositionAndRotation(pos, engine::Quat::FromToRotation(engine::Vec3::Up, normal));
  impactEmits_[static_cast<size_t>(impactIdx)] += 1;
}

// Null means either an index out of range or a kind whose object LoadSystemPrefab could not make;
// callers treat both as no effect.
engine::GameObject* LEManager::BulletImpact(int i) const {
  if (i < 0 || i >= static_cast<int>(bulletImpact_.size())) return nullptr;
  return bulletImpact_[static_cast<size_t>(i)];
}

void LEManager::ShowDestinationIndicator(const engine::Vector3& pos, const engine::Vector3& normal) {
  // The wish to show the indicator is recorded even when its object does not exist.
  destinationOn_ = true;
  if (!avatarDestinationIndicator_) return;
  avatarDestinationIndicator_->transform().SetPositionAndRotation(
      pos, engine::Quat::FromToRotation(engine::Vec3::Up, normal));
}

void LEManager::HideDestinationIndicator() {
  destinationOn_ = false;
}

void LEManager::LoadSystemPrefab() {
  const GDAssetPrefab* catalogue = Host().GetPrefabCatalogue();
  engine::Transform* parent = systemPrefabParent_ ? &systemPrefabParent_->transform() : &transform();
  // A key the catalogue lacks yields nothing; without a catalogue, or without a
  // template for the key, a plain object still carries the placement.
  auto make = [&](const char* key) -> engine::GameObject* {
    // The template is looked up by the catalogue's path first and by the key second, so a template
    // registered under its plain key is found as well.
    std::string templateName = key;
    if (catalogue) {
      const std::string* path = catalogue->GetAsset(key);
      if (!path) return nullptr;
      templateName = *path;
    }
    engine::World& w = world();
    engine::GameObject* source = w.FindTemplate(templateName);
    if (!source) source = w.FindTemplate(key);
    engine::GameObject* made =
        source ? engine::Instantiate(*source, parent) : w.CreateGameObject(key, parent);
    // Every object ends up named after its key, whichever template it was copied from.
    if (made) made->SetName(key);
    return made;
  };
  // The avatar comes from its builder when one is registered (it wires her components).
  engine::GameObject* systemParent = systemPrefabParent_ ? systemPrefabParent_ : &gameObject();
  theAvatar_ = Prefabs().Has("Ula") ? Prefabs().Create("Ula", systemParent) : make("Ula");
  towerRangeIndicator_ = make("TowerRange");
  towerRangeIndicatorGhost_ = make("TowerRangeGhost");
  bulletImpact_[0] = make("BulletImpactPe");
  bulletImpact_[1] = make("BulletImpactCa");
  bulletImpact_[2] = make("BulletImpactCh");
  avatarDestinationIndicator_ = make("AvatarDestination");
  // A service that is already set is kept. Otherwise the first component of the avatar's tree that
  // implements LEAvatarHooks becomes the service, and the search stops there.
  if (theAvatar_ && !avatarService) {
    std::vector<engine::Component*> parts;
    theAvatar_->GetComponentsInChildren<engine::Component>(parts, true);
    for (engine::Component* c : parts) {
      if (auto* a = dynamic_cast<LEAvatarHooks*>(c)) {
        avatarService = a;
        break;
      }
    }
  }
}

// Moves the avatar to her starting spot once per runner state; later calls return true without
// touching the spot they are given. A null spot also uses up the one move. Without an avatar the
// flag is returned unchanged.
bool LEManager::OnPathInitMoveAvatarToPosition(LESpotHooks* tp) {
  if (!hasAvatar_) return movedAvatarToPosition_;
  if (movedAvatarToPosition_) return true;
  // The spot is marked as occupied before she is sent, the same order as in
  // LETowerRules::SendAvatarTo.
  if (tp) tp->OccupiedByAvatar(true);
  if (avatarService) avatarService->GotoTowerPlacement(tp);
  movedAvatarToPosition_ = true;
  return true;
}

bool LEManager::MoveCameraToPosition(const Vantor::VNTLinearSplineW& spline) {
  if (movedCameraToPosition_) return false;
  // Set before the spline is examined, so a spline without control points uses up the one move
  // too. The result tells whether this call was that first one, not whether the camera moved.
  movedCameraToPosition_ = true;
  const int count = spline.CPCount();
  if (count <= 0 || spline.CPCountIncludeLast() == 0) return true;
  // Picks a point near the end of the path: with 10 control points 9.5 is cut to index 9. The
  // clamp keeps the index inside the list GetCP reads from.
  const int idx =
      std::clamp(static_cast<int>(0.95f * static_cast<float>(count)), 0, spline.CPCountIncludeLast() - 1);
  if (cylinderCameraFocus_) cylinderCameraFocus_->SetFocusPoint(spline.GetCP(idx).Position, false);
  return true;
}

// ---------------------------------------------------------------- path colours

int LEManager::PathIdToPathIndex(int32_t pathId) const {
  // Only the first activePathCount_ slots hold registered ids; looking further could match a
  // leftover value in an unused slot.
  for (int i = 0; i < activePathCount_; ++i) {
    if (orderedPathIndex_[static_cast<size_t>(i)] == pathId) return i;
  }
  return -1;
}

// The index is the order of first registration, and it selects the path's colour. Registering a
// path again returns the index it already has, so repeated reveals do not use up slots.
int LEManager::RegisterPathIndex(int32_t pathId) {
  const int found = PathIdToPathIndex(pathId);
  if (found >= 0) return found;
  if (activePathCount_ >= MaxPathCount) {
    engine::LogError("LEManager: more than five creature paths; path " + std::to_string(pathId) +
                     " gets no colour");
    return -1;
  }
  orderedPathIndex_[static_cast<size_t>(activePathCount_)] = pathId;
  return activePathCount_++;
}

engine::Color LEManager::GetPathColorByIndex(int index) const {
  const engine::Color black(0, 0, 0, 1);
  if (index < 0 || index >= activePathCount_ || index >= MaxPathCount) return black;
  // An override replaces the runner's list as a whole. If it has two colours, path index 2 is
  // black and does not fall back to the runner's third colour.
  const std::vector<engine::Color>& list = levelSpecificData_ && levelSpecificData_->OverridePathColor
                                               ? levelSpecificData_->CreaturePathColorList
                                               : creaturePathColorList_;
  if (index >= static_cast<int>(list.size())) return black;
  return list[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- next-wave panel, pause, speed

void LEManager::NotifyWaveStarted(int waveStarted, int totalCount) {
  if (LEGameBarHooks* bar = GameBar()) bar->SetWaveStats(waveStarted, totalCount);
}

void LEManager::ShowNextButtonPanel() {
  LEGameBarHooks* bar = GameBar();
  if (!bar) return;
  // With the panel switched off, the bar is sent a fixed set of flags, paused and nothing else,
  // whatever the real state is. Every change of pause, dialogue, announcement or speed here calls
  // this method again so the bar stays in step.
  if (showNextButtonAndWaveIndicator_) {
    bar->SetNextButtonPanel(isPaused_, dialogIsUp_, waveAnnounceIsUp_, gameIsSpedUp_);
  } else {
    bar->SetNextButtonPanel(true, false, false, false);
  }
}

// Uses the caller's choice for this one update and leaves showNextButtonAndWaveIndicator_ alone,
// so the next ShowNextButtonPanel returns to the stored setting.
void LEManager::ShowNextButtonPanelNow(bool show) {
  LEGameBarHooks* bar = GameBar();
  if (!bar) return;
  if (show) {
    bar->SetNextButtonPanel(isPaused_, dialogIsUp_, waveAnnounceIsUp_, gameIsSpedUp_);
  } else {
    bar->SetNextButtonPanel(true, false, false, false);
  }
}

void LEManager::SetNextButtonPanelVisibility(bool b) {
  showNextButtonAndWaveIndicator_ = b;
  ShowNextButtonPanel();
}

void LEManager::OnNextWaveButton() {
  // The announcer is dropped after it has been continued, so a second press does not continue it
  // again.
  if (hackyWaveAnnouncer_) {
    hackyWaveAnnouncer_->OnContinue();
    hackyWaveAnnouncer_ = nullptr;
  }
  waveAnnounceIsUp_ = false;
  if (hud_) hud_->PlayNextWave();
  ShowNextButtonPanel();
}

void LEManager::OnSpeedUpButton() {
  // The flag changes before the panel is refreshed, because the panel is drawn from it;
  // OnSpeedNormButton keeps the same order.
  gameIsSpedUp_ = true;
  Host().SetGameSpeed_Fast();
  ShowNextButtonPanel();
}

void LEManager::OnSpeedNormButton() {
  gameIsSpedUp_ = false;
  Host().SetGameSpeed_Normal();
  ShowNextButtonPanel();
}

void LEManager::SpeedNormalIfSpedUp() {
  // Does nothing at normal speed, so callers may use it without asking first.
  if (gameIsSpedUp_) OnSpeedNormButton();
}

void LEManager::OnGamePause() {
  isPaused_ = true;
  // The host receives both reasons for a pause, the menu and an open dialogue, so that resuming
  // from the menu still reports a dialogue that is up.
  Host().PauseGame(true, dialogIsUp_);
  ShowNextButtonPanel();
  if (hud_) hud_->MenuPause();
}

void LEManager::OnGameResume() {
  isPaused_ = false;
  Host().PauseGame(false, dialogIsUp_);
  ShowNextButtonPanel();
  if (hud_) hud_->MenuResume();
}

void LEManager::OnTalkingHeadWithPause(bool b) {
  // Only the dialogue flag changes; a pause from the menu is passed on as it stands.
  dialogIsUp_ = b;
  ShowNextButtonPanel();
  Host().PauseGame(isPaused_, dialogIsUp_);
}

// ---------------------------------------------------------------- audio

void LEManager::LoadAudio(const std::string& key) {
  audio_.LoadClip(Host().GetAudioCatalogue(), key);
}

void LEManager::PlayVO(const LEAudioClip& clip, bool isPausedVO) {
  audio_.PlayVO(clip, isPausedVO);
  // Belongs with StopVO, which switches the voice-over snapshot off again.
  Host().EnableVoiceOverSnapshoot();
}

void LEManager::StopVO(bool isPausedVO) {
  (void)isPausedVO;
  audio_.StopVO();
  Host().DisableVoiceOverSnapshoot();
}

// ---------------------------------------------------------------- cutscenes

LECutsceneState::Objects LEManager::CutsceneHidden() const {
  // Hide and Show both take their objects from here, so the two work on the same set. An entry is
  // null when there is no pool.
  return {lemPool ? lemPool->BulletPoolObject() : nullptr, lemPool ? lemPool->PoolObject() : nullptr,
          systemPrefabParent_};
}

// The HUD goes last, after the level's objects, and comes back last.
void LEManager::HideForCutscene() {
  cutscene_.Hide(CutsceneHidden());
  if (hud_) hud_->SetShown(false);
}

void LEManager::ShowForCutscene() {
  cutscene_.Show(CutsceneHidden());
  if (hud_) hud_->SetShown(true);
}

void LEManager::NotifyScenicAnimCompleted() {
  // The scene's own cutscene object is switched off before the completion is announced, so
  // whatever follows finds it inactive.
  if (levelSpecificData_ && levelSpecificData_->TheCutscene) levelSpecificData_->TheCutscene->SetActive(false);
  NotifyCutsceneAnimCompleted();
}

}  // namespace ug
