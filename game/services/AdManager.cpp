#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AdService.h"

namespace ug {

std::string AdManager::appKey;

AdManager::AdManager(engine::AdService* service) : service_(service) {}

void AdManager::StartSDK(bool userConsent, const std::string& /*userId: not passed on*/) {
  if (state_->started) return;
  if (!service_) {
    engine::LogWarning("ADS: no ad service installed");
    return;
  }
  service_->SetConsent(userConsent);
  service_->Init(appKey);
  service_->TrackNetwork();
  std::weak_ptr<State> state = state_;
  service_->SubscribeRewarded([state] {
    if (auto s = state.lock()) s->Complete(true);
  });
  service_->SubscribeShowFailed([state] {
    if (auto s = state.lock()) s->Complete(false);
  });
  state_->started = true;
}

bool AdManager::CanShowRewardVideo() const {
  return state_->started && service_ && service_->IsRewardedVideoReady();
}

void AdManager::ShowRewardVideo(Callback callback) {
  // A previous pending callback is dropped: only the latest caller hears the outcome.
  state_->pending = std::move(callback);
  if (!CanShowRewardVideo()) {
    engine::LogInfo("ADS: Cant show reward video");
    // Answer at once so callers restore their audio mix and screens instead of waiting
    // for an outcome that never comes.
    state_->Complete(false);
    return;
  }
  engine::LogInfo("ADS: Showing reward video");
  service_->ShowRewardedVideo();
}

void AdManager::UserConsent(bool consent) {
  if (service_) service_->SetConsent(consent);
}

void AdManager::OnApplicationPause(bool paused) {
  if (service_ && state_->started) service_->OnApplicationPause(paused);
}

void AdManager::State::Complete(bool rewarded) {
  Callback cb = std::move(pending);
  pending = nullptr;
  if (cb) cb(rewarded);
}

}  // namespace ug
