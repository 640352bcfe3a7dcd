#pragma once
// Animation state hooks that let cutscene and reward animations talk to the
// level runner and the reward screen. Those register themselves as listeners.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace ug {

class CutsceneListener {
 public:
  virtual ~CutsceneListener() = default;
  virtual void NotifyScenicAnimCompleted() = 0;
  virtual void NotifyCutsceneFadeOut() = 0;
  virtual void NotifyCutsceneAnimCompleted() = 0;
  // The listener the hooks call (the running level); null when none.
  static CutsceneListener* Current();
  static void SetCurrent(CutsceneListener* listener);
};

class RewardDismissListener {
 public:
  virtual ~RewardDismissListener() = default;
  virtual void DismissReward() = 0;
  static RewardDismissListener* Current();
  static void SetCurrent(RewardDismissListener* listener);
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
