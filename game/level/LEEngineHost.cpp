/*
 * Finds the host a level part talks to and implements the local host over the engine clock. A part
 * takes the host of the runner above it, else one shared local host. Pausing sets the clock to 0
 * but leaves gameSpeedScale alone, so resuming at fast speed gives 2 again.
 */
#include "game/level/LEEngineHost.h"

#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "game/data/GDManager.h"
#include "game/level/LEManager.h"
#include "game/player/PDManager.h"
#include "game/services/AdManager.h"
#include "game/services/GameEngineAnalytic.h"

namespace ug {

LEEngineHost& LEEngineHost::Detached() {
  // Built on the first call and then shared, so what it records accumulates across callers.
  static LELocalHost host;
  return host;
}

LEEngineHost& LEEngineHost::Above(const engine::Component& part) {
  const LEManager* runner = part.gameObject().GetComponentInParent<LEManager>(true);
  return runner ? runner->Host() : Detached();
}

void LEEngineHost::WatchRewardVideo(std::function<void(bool)> done) {
  if (AdManager* ads = GetAds()) {
    ads->ShowRewardVideo(std::move(done));
  } else {
    // Runs before this call returns; done must hold a function, since calling an empty one throws.
    done(false);
  }
}

// The instance is read at each call, so one set later is picked up.
GDManager* LELocalHost::GetGDManager() { return gd ? gd : GDManager::instance; }

PDManager* LELocalHost::GetPDManager() { return pd ? pd : PDManager::instance; }

void LELocalHost::LevelIsReady() {
  // Resuming restores the stored speed, so normal speed comes second to bring a stored 2 back to
  // 1.
  PauseGame(false, false);
  SetGameSpeed_Normal();
}

void LELocalHost::PauseGame(bool isPause, bool isTalkHeadUp) {
  // The pause flag wins when both are set.
  if (isPause) {
    engine::Time::SetTimeScale(0);
    mixState = "MSPaused";
  } else if (isTalkHeadUp) {
    engine::Time::SetTimeScale(0);
    mixState = "MSVoiceOverOn";
  } else {
    engine::Time::SetTimeScale(gameSpeedScale);
    mixState = "MSNormal";
  }
}

void LELocalHost::SetGameSpeed_Normal() {
  gameSpeedScale = 1.0f;
  engine::Time::SetTimeScale(gameSpeedScale);
}

void LELocalHost::SetGameSpeed_Fast() {
  gameSpeedScale = 2.0f;
  engine::Time::SetTimeScale(gameSpeedScale);
}

void LELocalHost::AnalyticsLevelStart(int32_t packId, int32_t levelId) {
  analytics.push_back("start:" + std::to_string(packId) + ":" + std::to_string(levelId));
  GameEngineAnalytic::LevelStart(packId, levelId);
}

void LELocalHost::AnalyticsLevelEnd(bool won, int32_t packId, int32_t levelId, int32_t totalScore) {
  analytics.push_back(std::string(won ? "complete:" : "fail:") + std::to_string(packId) + ":" +
                      std::to_string(levelId) + ":" + std::to_string(totalScore));
  GameEngineAnalytic::LevelEnd(won, packId, levelId, totalScore);
}

}  // namespace ug
