#pragma once
// Framing the level camera on what the player needs to see. A view sees a point when
// the point is in front of the camera, inside the play area of the screen (clear of
// the game bar at the top and of the buttons and dialogue at the bottom), faces the
// camera (a spot on the bark's far side is hidden by the trunk) and is within reach
// of a tap's ray.
#include <optional>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/render/Camera.h"

namespace engine {
class SceneCamera;
}

namespace ug {

class CylinderCameraController;

struct FramingPoint {
  engine::Vector3 position{0.0f};
  engine::Vector3 normal{0.0f, 0.0f, 1.0f};  // outward from the bark
};

class CylinderCameraFraming {
 public:
  static constexpr float MinFacing = 0.3f;  // cosine between the normal and the way to the camera
  // Screen fractions kept clear: the game bar and wave panel's top edge, the
  // dialogue bar and buttons at the bottom, a little at each side.
  static constexpr float TopMargin = 0.12f;
  static constexpr float BottomMargin = 0.18f;
  static constexpr float SideMargin = 0.05f;

  // Whether the camera, as it is placed now, sees `p`.
  static bool Sees(const CylinderCameraController& cam, const FramingPoint& p);
  // Sees for many points while the camera stays where it is: its screen projection is
  // made once, on the first point that needs it.
  class View {
   public:
    explicit View(const CylinderCameraController& cam);
    bool Sees(const FramingPoint& p);

   private:
    engine::SceneCamera* camera_ = nullptr;
    engine::Vector3 eye_{0.0f};
    std::optional<engine::Camera::ScreenProjection> projection_;
  };
  static int CountSeen(const CylinderCameraController& cam, const std::vector<FramingPoint>& points);
  // The location (angle, height) that sees the most of `points`; among equals the
  // one nearest the camera's present location. The camera is left where it was.
  static engine::Vector2 BestLocation(CylinderCameraController& cam, const std::vector<FramingPoint>& points);
};

}  // namespace ug

#include "engine/scene/Component.h"

namespace ug {

class CylinderCameraFocus;

// On a tower placement group's object: when the level's script reveals the group
// (after the runner hid every group at the start), the camera glides to the view
// that sees the most of its spots, unless the player is dragging or the present view
// already sees as many.
class CameraFrameOnReveal : public engine::Component {
 public:
  static constexpr const char* ClassName = "CameraFrameOnReveal";

  // Makes room for the group's spots, so framing in play allocates nothing.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Glides to frame the group's active spots now; false when it stays.
  bool Frame();

  CylinderCameraController* cam = nullptr;
  CylinderCameraFocus* focus = nullptr;

 private:
  bool hiddenOnce_ = false;
  std::vector<FramingPoint> spots_;  // the active spots, gathered on each reveal
};

}  // namespace ug
