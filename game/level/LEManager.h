#pragma once
// The level runner: the one LEManager of a level scene. It sets the level up on its
// first frame, runs the script (LEManagerList) every frame until the level is won or
// lost, writes the result to player data and opens the end screen. It keeps the
// level's shared state, part of it in parts of their own: the economy (trunk health,
// mana, score: Economy()), the three random generators (Random()), the tower rules
// and commands (TowerRules()), the level audio (Audio()) and the cutscene state
// (Cutscene()); and still in itself the creature path colours, the next-wave panel
// with pause and speed and the system objects.
//
// The level's objects find it above them in the scene (spots, the avatar, the HUD
// and its screens), or are given it by what makes them (the pool's creatures and
// towers, a wave's creatures); pools, the avatar, the HUD, the camera focus and the
// camera shaker register with the Attach* calls (LEHooks.h, LEHUDHooks.h). There is
// no global runner: what opened the level asks its session for the runner in play
// (LELevelSession::RunnerInPlay), and one world holds at most one runner.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "game/level/LECutsceneState.h"
#include "game/level/LEEconomy.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LEHooks.h"
#include "game/level/LELevelAudio.h"
#include "game/level/LELevelRandom.h"
#include "game/level/LEManagerList.h"
#include "game/level/LEManagerScore.h"
#include "game/level/LETowerRules.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace ug {

class LESpecificData;
class LevelStatusInfo;
class LEEngineHost;
class LEFactory;
class LELevelSession;
struct LERunnerSlot;
class LEPrefabs;
struct PDLevelItem;
namespace Vantor {
struct VNTLinearSplineW;
}

class LEManager : public engine::Component {
 public:
  static constexpr int CBForPhysicsMaxSize = 20;
  static constexpr int MaxPathCount = 5;
  static constexpr uint32_t CreatureLayerMask = 512;
  static constexpr int DamageTextCount = 36;

  LEManager();
  ~LEManager() override;

  // ---- registration of companions (called by them, before the first frame) ----
  void AttachPool(LEPoolHooks* pool) { lemPool = pool; }
  void AttachAvatar(LEAvatarHooks* avatar) { avatarService = avatar; }
  void AttachCameraFocus(LECameraFocusHooks* focus) { cylinderCameraFocus_ = focus; }
  // The level's HUD, which learns its runner here (null: none; the level plays the
  // same without one).
  void AttachHUD(LEHUDHooks* hud);
  LEHUDHooks* HUD() const { return hud_; }
  // The HUD's game bar, or null.
  LEGameBarHooks* GameBar() const { return hud_ ? hud_->GameBar() : nullptr; }
  // The HUD's wave progress display, or null.
  LEWaveProgressHooks* WaveProgress() const { return hud_ ? hud_->WaveProgress() : nullptr; }
  // The engine core this runner talks to (default: its session's host).
  void SetHost(LEEngineHost* host) { host_ = host; }
  LEEngineHost& Host() const;
  // The session the level scene was assembled with: its prefab builders and event
  // classes. Set before the first frame; without one the level has neither.
  // The session also learns that this is its runner in play (RunnerInPlay).
  void SetSession(const LELevelSession* session);
  // Which runner of its session this one is (1 for the first to enter play, 0 before it
  // has): a level restarted or left and opened again has a new runner and a new number.
  uint64_t PlaySerial() const { return playSerial_; }
  const LEPrefabs& Prefabs() const;
  const LEFactory& Events() const;
  // The level's tower rules and commands (build, upgrade, boost, sell, move here).
  LETowerRules& TowerRules() { return towerRules_; }
  const LETowerRules& TowerRules() const { return towerRules_; }

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The set-up of the first frame (Start runs it).
  void InitialiseAfterStart();
  bool IsInitialised() const { return initialised_; }

  // ---- script ----
  // The level's script (events, wave counters, unlocks) and its score tally.
  LEManagerList& List() { return *list_; }
  const LEManagerList& List() const { return *list_; }
  LEManagerScore& Score() { return *score_; }
  const LEManagerScore& Score() const { return *score_; }
  bool StartLE(int32_t id) { return list_->StartLE(id); }
  void LevelHasBeenDefeated();
  void LevelHasBeenVictoried();
  void SaveProgressionData(bool hasWon);
  void UpdateStatsAndScore(bool hasWon);
  void UpdatePDLevelItemIfBetter(PDLevelItem& pdli, LevelStatusInfo& lsi);
  bool IsLevelCompleted() const { return levelCompleted_; }
  // Seconds of play while mana regenerated (a wave ran), the result's play time.
  float LevelPlaytime() const { return levelPlaytime_; }
  // Frames the runner has stepped since set-up, and the frame the level ended on (-1).
  int64_t FramesStepped() const { return framesStepped_; }
  int64_t CompletedFrame() const { return completedFrame_; }
  // Called once when the level ends.
  void SetLevelCompletedListener(std::function<void(bool hasWon)> listener) {
    onLevelCompleted_ = std::move(listener);
  }
  // The level's status record (the player's active level, or the runner's own when
  // there is no player data); null before set-up.
  LevelStatusInfo* LevelStatus() const { return levelStatusInfo_; }
  static int32_t ScaleGoldRewardWithStar(int32_t value, int32_t starCount);
  static int32_t ScalePaperRewardWithStar(int32_t value, int32_t starCount);

  // ---- creatures, trunk and mana ----
  void CreatureWin(LECreatureHooks* cb);
  void CreatureLose(LECreatureHooks* cb);
  void AddManaFromCreatureDefeat(float mana);
  // A mana change by the player's actions (build, sell, move-here reward, unlocks).
  void AddMana(float delta);
  void TrunkTakeDamage(float damage);
  void ShakeCamera(float damage);
  void StartHeartbeat(float duration, float volScale, float pitch) {
    audio_.StartHeartbeat(duration, volScale, pitch);
  }
  void UpdateTrunkVisual();
  float GetTrunkHP01() const { return economy_.TrunkHP01(); }
  bool IsManaRegenActive() const { return economy_.IsManaRegenActive(); }
  void SetManaRegenActive(bool b) { economy_.SetManaRegenActive(b); }
  void OnCurse();
  // The economy's values by their level names, and the economy itself.
  float TrunkHP() const { return economy_.TrunkHP(); }
  float TrunkMaxHP() const { return economy_.TrunkMaxHP(); }
  float SpiritMana() const { return economy_.SpiritMana(); }
  float SpiritManaRegen() const { return economy_.SpiritManaRegen(); }
  LEEconomy& Economy() { return economy_; }
  const LEEconomy& Economy() const { return economy_; }

  // ---- level values and random numbers ----
  void InitLevel(float hp, float hpMax, float mana, float manaRegen, const std::string& seedStr,
                 bool hAvatar);
  float MechanicRandom(float max);
  float MechanicRandom(float min, float max);
  float WaveRandom(float min, float variance);
  int WaveRandom(int range);
  int TPMoveHereRandom(int range);
  uint32_t LevelSeed() const { return random_.LevelSeed(); }
  const std::string& SeedText() const { return random_.SeedText(); }
  const LELevelRandom& Random() const { return random_; }

  // ---- range queries ----
  bool IsCreatureInRange(const LECreatureHooks* cb, const engine::Vector3& pos, float range) const;
  // Creatures whose colliders overlap the sphere, at most CBForPhysicsMaxSize; the
  // reused array's remaining entries are null.
  const std::array<LECreatureHooks*, CBForPhysicsMaxSize>& CreatureWithinRange(const engine::Vector3& pos,
                                                                               float range);

  // ---- effects and system objects ----
  void SpawnImpactForward(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal);
  void SpawnImpactUp(int impactIdx, const engine::Vector3& pos, const engine::Vector3& normal);
  engine::GameObject* BulletImpact(int i) const;
  void ShowDestinationIndicator(const engine::Vector3& pos, const engine::Vector3& normal);
  void HideDestinationIndicator();
  bool IsDestinationIndicatorOn() const { return destinationOn_; }
  int ImpactEmitCount(int i) const { return impactEmits_[static_cast<size_t>(i)]; }
  void LoadSystemPrefab();
  bool HasAvatar() const { return hasAvatar_; }
  void MarkAvatarAsMoved() { movedAvatarToPosition_ = true; }
  bool HasMovedAvatar() const { return movedAvatarToPosition_; }
  // The system objects LoadSystemPrefab made (null until then, or when the catalogue
  // lacks them): the avatar's object, her destination marker, the tower range rings.
  engine::GameObject* AvatarObject() const { return theAvatar_; }
  engine::GameObject* DestinationIndicator() const { return avatarDestinationIndicator_; }
  engine::GameObject* TowerRangeIndicator() const { return towerRangeIndicator_; }
  engine::GameObject* TowerRangeGhostIndicator() const { return towerRangeIndicatorGhost_; }
  // The camera focus on the runner's object (null before the camera rig attaches it).
  LECameraFocusHooks* CameraFocus() const { return cylinderCameraFocus_; }
  // The power of the last camera shake from a trunk hit (0 before any).
  float LastShakePower() const { return lastShakePower_; }
  bool OnPathInitMoveAvatarToPosition(LESpotHooks* tp);
  bool MoveCameraToPosition(const Vantor::VNTLinearSplineW& spline);
  bool IsInCutscene() const { return cutscene_.IsInCutscene(); }

  // ---- creature path colours ----
  int PathIdToPathIndex(int32_t pathId) const;
  int RegisterPathIndex(int32_t pathId);
  engine::Color GetPathColorByIndex(int index) const;
  // The paths registered so far, in registration order.
  int ActivePathCount() const { return activePathCount_; }
  int32_t PathIdAt(int index) const { return orderedPathIndex_[static_cast<size_t>(index)]; }
  // The colours of the paths when the level data does not override them.
  void SetPathColours(std::vector<engine::Color> colours) { creaturePathColorList_ = std::move(colours); }
  const std::vector<engine::Color>& PathColours() const { return creaturePathColorList_; }

  // ---- HUD bridge: next-wave panel, pause and speed ----
  void NotifyWaveStarted(int waveStarted, int totalCount);
  void OnNextWaveButton();
  void OnSpeedUpButton();
  void OnSpeedNormButton();
  void SpeedNormalIfSpedUp();
  void OnGamePause();
  void OnGameResume();
  void OnTalkingHeadWithPause(bool b);
  void ShowNextButtonPanel();
  void ShowNextButtonPanelNow(bool show);
  bool GetNextButtonPanelVisibility() const { return showNextButtonAndWaveIndicator_; }
  void SetNextButtonPanelVisibility(bool b);
  // The announcer waiting for the next-wave button.
  void SetWaitingAnnouncer(LEAnnouncerHooks* announcer) { hackyWaveAnnouncer_ = announcer; }
  LEAnnouncerHooks* WaitingAnnouncer() const { return hackyWaveAnnouncer_; }
  void SetWaveAnnounceIsUp(bool b) { waveAnnounceIsUp_ = b; }
  bool IsPaused() const { return isPaused_; }
  bool IsDialogUp() const { return dialogIsUp_; }
  bool IsWaveAnnounceUp() const { return waveAnnounceIsUp_; }
  bool IsSpedUp() const { return gameIsSpedUp_; }

  // ---- audio (the level audio part by the names the events use) ----
  void LoadAudio(const std::string& key);
  void PlayTrack(int trackId, int clipIdx) { audio_.PlayTrack(trackId, clipIdx); }
  void StopTrack(int trackId) { audio_.StopTrack(trackId); }
  bool IsTrackPlaying(int trackId) const { return audio_.IsTrackPlaying(trackId); }
  void PlayVO(const LEAudioClip& clip, bool isPausedVO);
  void StopVO(bool isPausedVO);
  bool IsVOPlaying() const { return audio_.IsVOPlaying(); }
  LEAudioChannel* Track(int trackId) { return audio_.Track(trackId); }
  LELevelAudio& Audio() { return audio_; }
  const LELevelAudio& Audio() const { return audio_; }

  // ---- cutscenes (the cutscene state part by the names the events use) ----
  void HideForCutscene();
  void ShowForCutscene();
  void NotifyScenicAnimCompleted();
  void NotifyCutsceneFadeOut() { cutscene_.FadeOut(*list_); }
  void NotifyCutsceneAnimCompleted() { cutscene_.AnimCompleted(*list_, cylinderCameraFocus_); }
  void AnimateVCamBackToCCCam() { cutscene_.GlideCameraBack(cylinderCameraFocus_); }
  LECutsceneState& Cutscene() { return cutscene_; }
  const LECutsceneState& Cutscene() const { return cutscene_; }

  // ---- what the level scene's assembly sets (before the first frame) ----
  void SetLevelData(LESpecificData* data) { levelSpecificData_ = data; }
  // The level scene's data (spots, paths, cameras, cutscene); null without one.
  LESpecificData* LevelData() const { return levelSpecificData_; }
  // Where the system objects go (default: under the runner's own object).
  void SetSystemObjectsParent(engine::GameObject* parent) { systemPrefabParent_ = parent; }
  // An object shown for two frames after set-up, so every shader is drawn once.
  void SetShaderReloadObject(engine::GameObject* object) { forceShaderReload_ = object; }
  // Level event file used when the level status has no catalogue entry and the
  // scene data names none.
  void SetInstantLEFilename(std::string file) { instantLEFilename_ = std::move(file); }
  // A script given directly instead of the level's event file (tools, tests).
  void SetScriptOverride(GDLEPack pack) { scriptOverride_ = std::move(pack); }
  // Replaces the start record's random seed text when not empty (--seed).
  void SetSeedOverride(std::string seed) { seedOverride_ = std::move(seed); }
  const std::string& SeedOverride() const { return seedOverride_; }

  // ---- the companions that attached themselves (Attach* above) ----
  LEPoolHooks* lemPool = nullptr;
  LEAvatarHooks* avatarService = nullptr;

 private:
  void LevelEnded(bool hasWon);
  // Leaves the session's slot of the runner in play (when it holds this runner).
  void LeavePlay();
  // Enters the session's slot as its runner in play.
  void EnterPlay();
  // What an external cutscene hides besides the HUD: the pools' objects, the system objects.
  LECutsceneState::Objects CutsceneHidden() const;
  // The tower rules' availability from the player's towers, the avatar and lanterns.
  void InitTowerRules();
  engine::Routine ForceShaderReloadRoutine();

  LEEngineHost* host_ = nullptr;
  const LELevelSession* session_ = nullptr;
  std::shared_ptr<LERunnerSlot> inPlay_;  // the session's slot of the runner in play
  uint64_t playSerial_ = 0;               // which entry into the slot this runner was
  LEHUDHooks* hud_ = nullptr;
  LETowerRules towerRules_{*this};
  LevelStatusInfo* levelStatusInfo_ = nullptr;
  bool isPaused_ = false, dialogIsUp_ = false, waveAnnounceIsUp_ = false, gameIsSpedUp_ = false;
  LEEconomy economy_;
  LELevelRandom random_;
  LELevelAudio audio_;
  LECutsceneState cutscene_;
  std::unique_ptr<LevelStatusInfo> ownStatus_;  // used when there is no player data
  bool initialised_ = false;
  bool awake_ = false;
  bool destinationOn_ = false;
  std::array<int, 3> impactEmits_{};
  std::array<engine::Collider*, CBForPhysicsMaxSize> overlapColliders_{};
  std::unique_ptr<LEManagerList> list_;
  std::unique_ptr<LEManagerScore> score_;
  LESpecificData* levelSpecificData_ = nullptr;
  engine::GameObject* systemPrefabParent_ = nullptr;
  engine::GameObject* forceShaderReload_ = nullptr;
  std::vector<engine::Color> creaturePathColorList_;
  std::string instantLEFilename_;
  std::optional<GDLEPack> scriptOverride_;
  std::string seedOverride_;
  bool showNextButtonAndWaveIndicator_ = true;
  bool hasAvatar_ = false;
  bool levelCompleted_ = false;
  float levelPlaytime_ = 0;
  LEAnnouncerHooks* hackyWaveAnnouncer_ = nullptr;
  int activePathCount_ = 0;
  std::array<int32_t, MaxPathCount> orderedPathIndex_{};
  LECameraFocusHooks* cylinderCameraFocus_ = nullptr;
  bool movedAvatarToPosition_ = false, movedCameraToPosition_ = false;
  engine::GameObject* theAvatar_ = nullptr;
  engine::GameObject* avatarDestinationIndicator_ = nullptr;
  std::array<engine::GameObject*, 3> bulletImpact_{};
  engine::GameObject* towerRangeIndicator_ = nullptr;
  engine::GameObject* towerRangeIndicatorGhost_ = nullptr;
  std::array<LECreatureHooks*, CBForPhysicsMaxSize> cbForPhysicsOverlap_{};
  int64_t framesStepped_ = 0;
  int64_t completedFrame_ = -1;
  std::function<void(bool hasWon)> onLevelCompleted_;
  float lastShakePower_ = 0;
};

}  // namespace ug
