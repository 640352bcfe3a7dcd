#pragma once
// A cutscene's virtual camera: its object's pose is what the level camera shows while
// it is live. An animation event "ActivateEvent" makes it the last active virtual
// camera; that choice is kept across scenes (its last pose outlives its object), so
// the level camera can glide back from where the cutscene left the view. The level
// camera's own rig never counts.
#include "engine/core/Maths.h"
#include "engine/scene/Component.h"

namespace ug {

class CameraEventNotifier : public engine::Component {
 public:
  static constexpr const char* ClassName = "CameraEventNotifier";

  ~CameraEventNotifier() override;
  void ActivateEvent();
  void LateUpdate() override;
  void OnDestroy() override;

  // The last activated virtual camera while its object is active, else null.
  static CameraEventNotifier* Live();
  // Where the last activated virtual camera was (also after it went away); false
  // when none has been activated since the last Forget.
  static bool LastActivePosition(engine::Vector3& out);
  // Forgets the last one (a new level starts with none).
  static void Forget();

  // Field of view shown while live; 0 keeps the level camera's.
  float FieldOfView = 0.0f;

 private:
  void Remember();
};

}  // namespace ug
