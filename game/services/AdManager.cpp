#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace ug {

std::string AdManager::appKey;
bool AdManager::started = false;
AdManager::Callback AdManager::rewardVideoCallback;

void AdManager::StartSDK(bool userConsent, const std::string& /*userId: not passed on*/) {
  if (started) return;
  engine::IAdService* ads = engine::Platform().ads;
  if (!ads) {
    engine::LogWarning("ADS: no ad service installed");
    return;
  }
  ads->SetConsent(userConsent);
  ads->Init(appKey);
  ads->TrackNetwork();
  ads->SubscribeRewarded([] { Complete(true); });
  ads->SubscribeShowFailed([] { Complete(false); });
  started = true;
}

bool AdManager::CanShowRewardVideo() {
  engine::IAdService* ads = engine::Platform().ads;
  return started && ads && ads->IsRewardedVideoReady();
}

void AdManager::ShowRewardVideo(Callback callback) {
  // A previous pending callback is dropped: only the latest caller hears the outcome.
  rewardVideoCallback = std::move(callback);
  if (!CanShowRewardVideo()) {
    engine::LogInfo("ADS: Cant show reward video");
    // Answer at once so callers restore their audio mix and screens instead of waiting
    // for an outcome that never comes.
    Complete(false);
    return;
  }
  engine::LogInfo("ADS: Showing reward video");
  engine::Platform().ads->ShowRewardedVideo();
}

void AdManager::UserConsent(bool consent) {
  if (engine::IAdService* ads = engine::Platform().ads) ads->SetConsent(consent);
}

void AdManager::OnApplicationPause(bool paused) {
  if (engine::IAdService* ads = engine::Platform().ads; ads && started) ads->OnApplicationPause(paused);
}

void AdManager::Complete(bool rewarded) {
  Callback cb = std::move(rewardVideoCallback);
  rewardVideoCallback = nullptr;
  if (cb) cb(rewarded);
}

void AdManager::ResetForTests() {
  started = false;
  rewardVideoCallback = nullptr;
}

}  // namespace ug
