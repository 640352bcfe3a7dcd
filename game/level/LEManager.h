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
// camera shaker register with the Attach* calls (LEHooks.h). Instance() and the
// static accessors remain for the combat level, the menu and the headless session.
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
#include "game/level/LEHooks.h"
#include "game/level/LELevelAudio.h"
#include "game/level/LEManagerList.h"
#include "game/level/LELevelRandom.h"
#include "game/level/LEManagerScore.h"
#include "game/level/LETowerRules.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace ug {

class LESpecificData;
class LEManagerHUD;
class LevelStatusInfo;
class LEEngineHost;
class LEFactory;
class LELevelSession;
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

  // ---- static access ----
  static LEManager* Instance() { return instance_; }
  static LEManagerList* List();
  static LEPoolHooks* PoolService();
  static LEManagerHUD* HUD();
  static LEManagerScore* Score();
  static LevelStatusInfo* LevelInfo();
  static LEAvatarHooks* AvatarService();
  static engine::GameObject* AvatarDestPFX();
  static engine::GameObject* TowerRange();
  static engine::GameObject* TowerRangeGhost();

  // ---- registration of companions (called by them, before the first frame) ----
  void AttachPool(LEPoolHooks* pool) { lemPool = pool; }
  void AttachAvatar(LEAvatarHooks* avatar) { avatarService = avatar; }
  void AttachCameraFocus(LECameraFocusHooks* focus) { cylinderCameraFocus = focus; }
  // The level's HUD, which learns its runner here.
  void AttachHUD(LEManagerHUD* hud);
  // The engine core this runner talks to (default: its session's host).
  void SetHost(LEEngineHost* host) { host_ = host; }
  LEEngineHost& Host() const;
  // The session the level scene was assembled with: its prefab builders and event
  // classes. Set before the first frame; without one the level has neither.
  void SetSession(const LELevelSession* session) { session_ = session; }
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
  bool StartLE(int32_t id) { return lemList->StartLE(id); }
  void LevelHasBeenDefeated();
  void LevelHasBeenVictoried();
  void SaveProgressionData(bool hasWon);
  void UpdateStatsAndScore(bool hasWon);
  void UpdatePDLevelItemIfBetter(PDLevelItem& pdli, LevelStatusInfo& lsi);
  bool IsLevelCompleted() const { return levelCompleted; }
  // The level's status record (the player's active level, or the runner's own when
  // there is no player data); null before set-up.
  LevelStatusInfo* LevelStatus() const { return levelStatusInfo; }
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
  bool HasAvatar() const { return hasAvatar; }
  void MarkAvatarAsMoved() { movedAvatarToPosition = true; }
  bool OnPathInitMoveAvatarToPosition(LESpotHooks* tp);
  bool MoveCameraToPosition(const Vantor::VNTLinearSplineW& spline);
  bool IsInCutscene() const { return cutscene_.IsInCutscene(); }

  // ---- creature path colours ----
  int PathIdToPathIndex(int32_t pathId) const;
  int RegisterPathIndex(int32_t pathId);
  engine::Color GetPathColorByIndex(int index) const;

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
  bool GetNextButtonPanelVisibility() const { return showNextButtonAndWaveIndicator; }
  void SetNextButtonPanelVisibility(bool b);
  // The announcer waiting for the next-wave button.
  void SetWaitingAnnouncer(LEAnnouncerHooks* announcer) { hackyWaveAnnouncer = announcer; }
  void SetWaveAnnounceIsUp(bool b) { waveAnnounceIsUp = b; }
  bool IsPaused() const { return isPaused; }
  bool IsDialogUp() const { return dialogIsUp; }
  bool IsWaveAnnounceUp() const { return waveAnnounceIsUp; }
  bool IsSpedUp() const { return gameIsSpedUp; }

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
  void HideForCutscene() { cutscene_.Hide(CutsceneHidden()); }
  void ShowForCutscene() { cutscene_.Show(CutsceneHidden()); }
  void NotifyScenicAnimCompleted();
  void NotifyCutsceneFadeOut() { cutscene_.FadeOut(*lemList); }
  void NotifyCutsceneAnimCompleted() { cutscene_.AnimCompleted(*lemList, cylinderCameraFocus); }
  void AnimateVCamBackToCCCam() { cutscene_.GlideCameraBack(cylinderCameraFocus); }
  LECutsceneState& Cutscene() { return cutscene_; }
  const LECutsceneState& Cutscene() const { return cutscene_; }

  // ---- scene-set values ----
  LESpecificData* LevelSpecificData = nullptr;
  engine::GameObject* SystemPrefabParent = nullptr;
  engine::GameObject* ForceShaderReload = nullptr;
  std::vector<engine::Color> CreaturePathColorList;
  // Level event file used when the level status has no catalogue entry and the
  // scene data names none.
  std::string instantLEFilename;
  // A script given directly instead of the level's event file (tools, tests).
  std::optional<GDLEPack> scriptOverride;
  // Replaces the start record's random seed text when not empty (--seed).
  std::string seedOverride;

  // ---- tunables (defaults at creation) ----
  bool showNextButtonAndWaveIndicator = true;

  // ---- state ----
  bool hasAvatar = false;
  bool levelCompleted = false;
  float levelPlaytime = 0;
  LEAnnouncerHooks* hackyWaveAnnouncer = nullptr;
  int activePathCount = 0;
  std::array<int32_t, MaxPathCount> orderedPathIndex{};
  LECameraFocusHooks* cylinderCameraFocus = nullptr;
  bool movedAvatarToPosition = false, movedCameraToPosition = false;
  engine::GameObject* theAvatar = nullptr;
  engine::GameObject* avatarDestinationIndicator = nullptr;
  std::array<engine::GameObject*, 3> bulletImpact{};
  engine::GameObject* towerRangeIndicator = nullptr;
  engine::GameObject* towerRangeIndicatorGhost = nullptr;
  std::unique_ptr<LEManagerList> lemList;
  LEPoolHooks* lemPool = nullptr;
  LEManagerHUD* lemHUD = nullptr;
  std::unique_ptr<LEManagerScore> lemScore;
  std::array<LECreatureHooks*, CBForPhysicsMaxSize> cbForPhysicsOverlap{};
  LEAvatarHooks* avatarService = nullptr;
  // Frames the runner has stepped since set-up, and the frame the level ended on (-1).
  int64_t framesStepped = 0;
  int64_t completedFrame = -1;
  // Called once when the level ends (the headless runner prints its result).
  std::function<void(bool hasWon)> onLevelCompleted;
  // The power of the last camera shake from a trunk hit (0 before any).
  float lastShakePower = 0;

 private:
  void LevelEnded(bool hasWon);
  // What an external cutscene hides: the pools' objects, the system objects, the HUD.
  LECutsceneState::Objects CutsceneHidden() const;
  // The tower rules' availability from the player's towers, the avatar and lanterns.
  void InitTowerRules();
  engine::Routine ForceShaderReloadRoutine();

  static LEManager* instance_;
  LEEngineHost* host_ = nullptr;
  const LELevelSession* session_ = nullptr;
  LETowerRules towerRules_{*this};
  LevelStatusInfo* levelStatusInfo = nullptr;
  bool isPaused = false, dialogIsUp = false, waveAnnounceIsUp = false, gameIsSpedUp = false;
  LEEconomy economy_;
  LELevelRandom random_;
  LELevelAudio audio_;
  LECutsceneState cutscene_;
  std::unique_ptr<LevelStatusInfo> ownStatus_;  // used when there is no player data
  bool initialised_ = false;
  bool destinationOn_ = false;
  std::array<int, 3> impactEmits_{};
  std::array<engine::Collider*, CBForPhysicsMaxSize> overlapColliders_{};
};

}  // namespace ug
