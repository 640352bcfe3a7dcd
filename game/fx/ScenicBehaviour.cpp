/*
 * Passes animator state changes on to whichever cutscene or reward listener is installed at that
 * moment. The animator calls a hook on entering or leaving a state, and the hook goes through one
 * of two file-level pointers set by SetCurrent. With no listener set the event is dropped, not
 * kept for later. The pointers own nothing, so a listener has to clear its slot before it is
 * destroyed.
 */
#include "game/fx/ScenicBehaviour.h"

namespace ug {

namespace {
CutsceneListener* cutsceneListener = nullptr;
RewardDismissListener* rewardListener = nullptr;
}  // namespace

CutsceneListener* CutsceneListener::Current() {
  return cutsceneListener;
}
void CutsceneListener::SetCurrent(CutsceneListener* listener) {
  cutsceneListener = listener;
}
RewardDismissListener* RewardDismissListener::Current() {
  return rewardListener;
}
void RewardDismissListener::SetCurrent(RewardDismissListener* listener) {
  rewardListener = listener;
}

void ScenicBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  if (cutsceneListener) {
    cutsceneListener->NotifyScenicAnimCompleted();
  }
}

void ScenicBehaviour2::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& state, int) {
  if (!cutsceneListener) {
    return;
  }
  // The tags are tested in order, so a state sends at most one notification, and one with neither
  // tag sends none.
  if (state.IsTag(TagFadeOut)) {
    cutsceneListener->NotifyCutsceneFadeOut();
  } else if (state.IsTag(TagEndCutscene)) {
    cutsceneListener->NotifyCutsceneAnimCompleted();
  }
}

void RewardAnimEndBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  if (rewardListener) {
    rewardListener->DismissReward();
  }
}

void RegisterFxBehaviours() {
  engine::StateMachineBehaviour::Register<ScenicBehaviour>("ScenicBehaviour");
  engine::StateMachineBehaviour::Register<ScenicBehaviour2>("ScenicBehaviour2");
  engine::StateMachineBehaviour::Register<RewardAnimEndBehaviour>("RewardAnimEndBehaviour");
}

}  // namespace ug
