/*
 * Passes the level's requests on to the GameEngine object, which is looked up on each call and not
 * stored, so the host can be made before the engine exists. Without an engine the pointer getters
 * give null and the commands do nothing, while the clip library, the language prefix and the
 * reward video have fallbacks of their own. Vibration and analytics do not go through the engine
 * object at all.
 */
#include "game/core/LEGameEngineHost.h"

#include "engine/platform/Device.h"
#include "game/core/GameEngine.h"
#include "game/services/AdManager.h"
#include "game/localisation/LocalisationManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

namespace {

// Null while there is no engine object, so each use has to test the result first.
GameEngine* GE() { return GameEngine::Instance(); }

}  // namespace

GDManager* LEGameEngineHost::GetGDManager() { return GE() ? GE()->Data() : nullptr; }
PDManager* LEGameEngineHost::GetPDManager() { return GE() ? GE()->Player() : nullptr; }
// Stricter than the other getters: an engine that exists but is not yet initialised also gives
// null. A caller that asks early should ask again later and not keep the first answer.
WeaponSystem* LEGameEngineHost::GetWeaponSystem() {
  return GE() && GE()->IsInitialised() ? &GE()->Weapons() : nullptr;
}
const GDAssetPrefab* LEGameEngineHost::GetPrefabCatalogue() { return GE() ? &GE()->GDAPrefab() : nullptr; }
const GDAssetAudio* LEGameEngineHost::GetAudioCatalogue() { return GE() ? &GE()->GDAAudio() : nullptr; }
const GDAssetSprite* LEGameEngineHost::GetSpriteCatalogue() { return GE() ? &GE()->GDASprite() : nullptr; }
const GDAssetVideo* LEGameEngineHost::GetVideoCatalogue() { return GE() ? &GE()->GDAVideo() : nullptr; }
const GDAssetAnimCurveData* LEGameEngineHost::GetAnimCurveCatalogue() {
  return GE() ? &GE()->GDAAnimCurveData() : nullptr;
}
GameSettings* LEGameEngineHost::GetSettings() { return GE() ? GE()->Settings() : nullptr; }
GameAudio& LEGameEngineHost::ClipLibrary() { return GE() ? GE()->Clips() : ownClips_; }

std::string LEGameEngineHost::GetLanguageDirectoryPrefix() {
  // The global instance is consulted only without an engine. If the engine has no localisation,
  // the answer is "EN" even when that instance is set.
  LocalisationManager* loc = GE() ? GE()->Localisation() : LocalisationManager::instance;
  return loc ? loc->GetDirectoryPrefix() : std::string("EN");
}

void LEGameEngineHost::LevelIsReady() {
  if (GE()) GE()->LevelIsReady();
}
void LEGameEngineHost::PauseGame(bool isPause, bool isTalkHeadUp) {
  if (GE()) GE()->PauseGame(isPause, isTalkHeadUp);
}
void LEGameEngineHost::SetGameSpeed_Normal() {
  if (GE()) GE()->SetGameSpeed_Normal();
}
void LEGameEngineHost::SetGameSpeed_Fast() {
  if (GE()) GE()->SetGameSpeed_Fast();
}
void LEGameEngineHost::EnableVoiceOverSnapshoot() {
  if (GE()) GE()->EnableVoiceOverSnapshoot();
}
void LEGameEngineHost::DisableVoiceOverSnapshoot() {
  if (GE()) GE()->DisableVoiceOverSnapshoot();
}
void LEGameEngineHost::RestartLevel() {
  if (GE()) GE()->RestartLevel();
}
void LEGameEngineHost::LoadMainMenu() {
  if (GE()) GE()->LoadMainMenu();
}
void LEGameEngineHost::LoadNextLevel() {
  if (GE()) GE()->LoadNextLevel();
}
// The qualifier is needed: a bare Vibrate() here would find this method and call itself without
// end.
void LEGameEngineHost::Vibrate() { engine::Vibrate(); }
AdManager* LEGameEngineHost::GetAds() { return GE() ? &GE()->Ads() : nullptr; }
void LEGameEngineHost::EnableNormalGameSnapshoot() {
  if (GE()) GE()->EnableNormalGameSnapShoot();
}
// Through the engine (audio mix, two frames' wait) when there is one.
void LEGameEngineHost::WatchRewardVideo(std::function<void(bool)> done) {
  if (GE()) {
    // `done` is moved into just one of the two branches, so it must not be used after this choice.
    GE()->WatchAd(std::move(done));
  } else {
    LEEngineHost::WatchRewardVideo(std::move(done));
  }
}
std::optional<engine::Color> LEGameEngineHost::TamperColour() {
  return GE() ? GE()->CheckAndApplyHeeecked() : std::nullopt;
}

void LEGameEngineHost::AnalyticsLevelStart(int32_t packId, int32_t levelId) {
  GameEngineAnalytic::LevelStart(packId, levelId);
}
void LEGameEngineHost::AnalyticsLevelEnd(bool won, int32_t packId, int32_t levelId, int32_t totalScore) {
  GameEngineAnalytic::LevelEnd(won, packId, levelId, totalScore);
}

}  // namespace ug
