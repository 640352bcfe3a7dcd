/*
 * Simulates a rewarded video as a countdown: a show starts it, Update runs it down, and Finish
 * calls the reward or failure handlers. Both Finish and CloseEarly clear the playing state before
 * calling handlers, so a handler may start the next show.
 */
#include "engine/platform/AdService.h"

#include "engine/core/Log.h"

namespace engine {

void LocalAdService::Init(const std::string& appKey) {
  appKey_ = appKey;
  initialised_ = true;
  LogInfo(std::string("Ads: local service started (consent ") + (consent_ ? "yes" : "no") + ")");
}

bool LocalAdService::IsRewardedVideoReady() const {
  return initialised_ && options_.videoReady && !playing_;
}

void LocalAdService::ShowRewardedVideo() {
  if (!IsRewardedVideoReady()) {
    for (auto& h : failed_) h();
    return;
  }
  playing_ = true;
  remaining_ = options_.videoSeconds;
  // A length of 0 or less ends the show inside this call, so the handlers run before it returns.
  if (remaining_ <= 0) Finish();
}

void LocalAdService::Update(float unscaledDeltaSec) {
  if (!playing_ || paused_) return;
  remaining_ -= unscaledDeltaSec;
  if (remaining_ <= 0) Finish();
}

bool LocalAdService::CloseEarly() {
  if (!playing_) return false;
  playing_ = false;
  remaining_ = 0;
  auto handlers = failed_;
  for (auto& h : handlers) h();
  return true;
}

void LocalAdService::Finish() {
  playing_ = false;
  remaining_ = 0;
  // Copy: a handler may subscribe or show again.
  auto handlers = options_.failOnShow ? failed_ : rewarded_;
  for (auto& h : handlers) h();
}

}  // namespace engine
