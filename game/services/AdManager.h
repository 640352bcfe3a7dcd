#pragma once
// Wraps the rewarded-video service: started once the player has answered the
// targeted-adverts question; hands each video's outcome to a one-shot callback. The
// game's engine object owns one over the installed service; a test makes its own.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AdService;
}

namespace ug {

class AdManager {
 public:
  using Callback = std::function<void(bool)>;

  // The ad network's application key: a deployment setting, installed at start-up.
  static std::string appKey;
  static constexpr bool editorAPIState = true;

  // Over `service` (not owned; null: no service, nothing ever shows).
  explicit AdManager(engine::AdService* service);
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;

  void StartSDK(bool userConsent, const std::string& userId);
  bool Started() const { return state_->started; }
  engine::AdService* Service() const { return service_; }
  bool CanShowRewardVideo() const;
  void ShowRewardVideo(Callback callback);
  void UserConsent(bool consent);
  void OnApplicationPause(bool paused);

 private:
  // Shared with the service's handlers, which outlive a manager that goes first.
  struct State {
    bool started = false;
    Callback pending;
    void Complete(bool rewarded);
  };
  engine::AdService* service_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ug
