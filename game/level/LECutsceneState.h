#pragma once
// What a cutscene changes in the runner: whether one plays, the level objects an
// external cutscene hides while it plays, the end of the active cutscene's animation
// and the camera's glide back to where the cutscene's virtual camera left the view.
// The runner owns one (LEManager::Cutscene()) and forwards its Hide/ShowForCutscene
// and Notify* calls to it.
#include <array>
#include <functional>

#include "engine/core/Maths.h"

namespace engine {
class GameObject;
}

namespace ug {

class LEManagerList;
class LECameraFocusHooks;

class LECutsceneState {
 public:
  // The level objects an external cutscene hides (null entries are skipped), in the
  // order they are hidden and shown again (the runner hides its HUD after them).
  using Objects = std::array<engine::GameObject*, 3>;

  bool IsInCutscene() const { return inCutscene_; }
  // An in-level cutscene starts or ends (it hides nothing).
  void SetInCutscene(bool on) { inCutscene_ = on; }
  // An external cutscene starts: the objects are hidden. Show shows them again.
  void Hide(const Objects& objects);
  void Show(const Objects& objects);

  // The active cutscene's animation ended: the event finishes, and the camera glides
  // back to the last virtual camera's position.
  void AnimCompleted(LEManagerList& list, LECameraFocusHooks* focus) const;
  void FadeOut(LEManagerList& list) const;

  // Where the virtual camera that was last active stands, when one was (set by the
  // camera rig).
  void SetLastVirtualCameraPosition(std::function<bool(engine::Vector3& position)> where) {
    lastVirtualCameraPosition_ = std::move(where);
  }
  // The camera's focus glides to that position (nothing without one).
  void GlideCameraBack(LECameraFocusHooks* focus) const;

 private:
  bool inCutscene_ = false;
  std::function<bool(engine::Vector3& position)> lastVirtualCameraPosition_;
};

}  // namespace ug
