#pragma once
// Rewarded-video ad service: consent, start with an application key, readiness, show,
// and reward / failure events.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AdService {
 public:
  using Handler = std::function<void()>;
  virtual ~AdService() = default;
  virtual void SetConsent(bool consent) = 0;
  virtual void Init(const std::string& appKey) = 0;
  virtual void TrackNetwork() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  // The service calls these when a shown video grants its reward or fails to show.
  virtual void SubscribeRewarded(Handler h) = 0;
  virtual void SubscribeShowFailed(Handler h) = 0;
};

// Options of the simulated service; the game reads them from its settings so tests and
// designers can make videos unavailable or failing.
struct LocalAdOptions {
  bool videoReady = true;     // a video is available once the service is initialised
  bool failOnShow = false;    // showing fails instead of granting the reward
  float videoSeconds = 5.0f;  // length of the simulated video; 0 completes at once
};

// A local stand-in for a mediation network: a simulated video that "plays" for a few
// seconds of real time (the window draws a countdown from `Playing()`/`RemainingSeconds()`),
// then grants its reward or fails. Headless runs use videoSeconds 0.
class LocalAdService : public AdService {
 public:
  explicit LocalAdService(LocalAdOptions options = {}) : options_(options) {}
  void SetConsent(bool consent) override { consent_ = consent; }
  void Init(const std::string& appKey) override;
  void TrackNetwork() override { tracking_ = true; }
  bool IsRewardedVideoReady() const override;
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  void SubscribeRewarded(Handler h) override { rewarded_.push_back(std::move(h)); }
  void SubscribeShowFailed(Handler h) override { failed_.push_back(std::move(h)); }

  // Advances a playing video by unscaled seconds; a pause of the application holds it.
  void Update(float unscaledDeltaSec);
  // The viewer closes the playing video before its end: no reward, the show failed.
  // False when no video is playing.
  bool CloseEarly();
  bool Playing() const { return playing_; }
  float RemainingSeconds() const { return remaining_; }
  bool Initialised() const { return initialised_; }
  bool Consent() const { return consent_; }
  const std::string& AppKey() const { return appKey_; }
  LocalAdOptions& Options() { return options_; }

 private:
  void Finish();

  LocalAdOptions options_;
  std::string appKey_;
  bool consent_ = false;
  bool initialised_ = false;
  bool tracking_ = false;
  bool paused_ = false;
  bool playing_ = false;
  float remaining_ = 0;
  std::vector<Handler> rewarded_;
  std::vector<Handler> failed_;
};

}  // namespace engine
