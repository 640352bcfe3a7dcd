#include "game/fx/ScenicBehaviour.h"

namespace ug {

namespace {
ICutsceneListener* cutsceneListener = nullptr;
IRewardDismissListener* rewardListener = nullptr;
}  // namespace

ICutsceneListener* ICutsceneListener::Current() {
  return cutsceneListener;
}
void ICutsceneListener::SetCurrent(ICutsceneListener* listener) {
  cutsceneListener = listener;
}
IRewardDismissListener* IRewardDismissListener::Current() {
  return rewardListener;
}
void IRewardDismissListener::SetCurrent(IRewardDismissListener* listener) {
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
