#pragma once
// Animation state hooks that let cutscene and reward animations talk to the
// level runner and the reward screen. Those register themselves as listeners.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace ug {

class ICutsceneListener {
 public:
  virtual ~ICutsceneListener() = default;
  virtual void NotifyScenicAnimCompleted() = 0;
  virtual void NotifyCutsceneFadeOut() = 0;
  virtual void NotifyCutsceneAnimCompleted() = 0;
  // The listener the hooks call (the running level); null when none.
  static ICutsceneListener* Current();
  static void SetCurrent(ICutsceneListener* listener);
};

class IRewardDismissListener {
 public:
  virtual ~IRewardDismissListener() = default;
  virtual void DismissReward() = 0;
  static IRewardDismissListener* Current();
  static void SetCurrent(IRewardDismissListener* listener);
};

// Leaving its state tells the runner a scenic animation finished.
class ScenicBehaviour : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// Entering a state tagged "FadeOut" starts the cutscene fade; one tagged
// "CutsceneEnded" ends the cutscene.
class ScenicBehaviour2 : public engine::StateMachineBehaviour {
 public:
  static inline const std::string TagFadeOut = "FadeOut";
  static inline const std::string TagEndCutscene = "CutsceneEnded";
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// Leaving its state dismisses the reward screen.
class RewardAnimEndBehaviour : public engine::StateMachineBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// Registers the three behaviours by class name for animator controllers (idempotent).
void RegisterFxBehaviours();

}  // namespace ug
