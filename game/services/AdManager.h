#pragma once
// Wraps the rewarded-video service: started once the player has answered the
// targeted-adverts question; hands each video's outcome to a one-shot callback.
#include <functional>
#include <string>

namespace ug {

class AdManager {
 public:
  using Callback = std::function<void(bool)>;

  // The ad network's application key: a deployment setting, installed at start-up.
  static std::string appKey;
  static bool started;
  static Callback rewardVideoCallback;
  static constexpr bool editorAPIState = true;

  static void StartSDK(bool userConsent, const std::string& userId);
  static bool CanShowRewardVideo();
  static void ShowRewardVideo(Callback callback);
  static void UserConsent(bool consent);
  static void OnApplicationPause(bool paused);

  // Forgets the started state and pending callback (a new service was installed; tests).
  static void ResetForTests();

 private:
  static void Complete(bool rewarded);
};

}  // namespace ug
