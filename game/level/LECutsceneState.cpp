/*
 * Switches level objects around a cutscene and closes the active one. The flag is raised before
 * objects are hidden and cleared after they return, so code run by those switches sees a cutscene.
 * Ending the animation also sends the camera back.
 */
#include "game/level/LECutsceneState.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManagerList.h"

namespace ug {

void LECutsceneState::Hide(const Objects& objects) {
  inCutscene_ = true;
  for (engine::GameObject* o : objects) {
    if (o) o->SetActive(false);
  }
}

void LECutsceneState::Show(const Objects& objects) {
  for (engine::GameObject* o : objects) {
    if (o) o->SetActive(true);
  }
  inCutscene_ = false;
}

void LECutsceneState::AnimCompleted(LEManagerList& list, LECameraFocusHooks* focus) const {
  // The event is finished while the list still names it.
  if (LE* cutscene = list.GetActiveLECutscene()) cutscene->SetStatus(LEStatus::Finished);
  list.SetActiveLECutscene(nullptr);
  GlideCameraBack(focus);
}

void LECutsceneState::FadeOut(LEManagerList& list) const {
  list.FadeOutLECutscene();
}

void LECutsceneState::GlideCameraBack(LECameraFocusHooks* focus) const {
  engine::LogDebug("============> LEManager.AnimateVCamBackToCCCam() : 111111 .<==== ");
  engine::Vector3 pos;
  // The position is used only when the callback returns true.
  if (lastVirtualCameraPosition_ && lastVirtualCameraPosition_(pos) && focus) focus->SetFocusPoint(pos, true);
}

}  // namespace ug
