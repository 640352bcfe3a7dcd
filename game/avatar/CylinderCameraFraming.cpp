/*
 * Counts how many marked points a camera placement can see, and glides the camera when another
 * placement sees more of them. A search writes trial locations into the controller itself, has it
 * place the camera, counts, and then puts back what it found, so the controller must not be moved
 * by anything else meanwhile. The reveal component gathers the spots among its child objects,
 * compares the best count with the present one and passes the winner to the focus component only
 * on a strict gain.
 */
#include "game/avatar/CylinderCameraFraming.h"

#include <cmath>

#include "engine/render/SceneCamera.h"
#include "engine/scene/Transform.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/InputDispatcher2.h"

namespace ug {

// The eye is read once here and the projection is kept after its first use, so a View holds only
// until the camera moves; every trial location needs a new one.
CylinderCameraFraming::View::View(const CylinderCameraController& cam) : camera_(cam.Camera()) {
  if (camera_) {
    eye_ = camera_->transform().position();
  }
}

bool CylinderCameraFraming::View::Sees(const FramingPoint& p) {
  if (!camera_) {
    return false;
  }
  const engine::Vector3 toEye = eye_ - p.position;
  const float distance = engine::Vec3::Magnitude(toEye);
  // The tap ray starts at the camera; keep a margin for taps off the centre.
  if (distance <= 0.0f || distance > InputDispatcher2::RayLength - 0.5f) {
    return false;
  }
  // A cosine of 0.3 lets the bark lean up to about 72 degrees away from the eye. The zero distance
  // refused above would otherwise divide here.
  if (engine::Vec3::Dot(engine::Vec3::Normalized(p.normal), toEye / distance) < MinFacing) {
    return false;
  }
  if (!projection_) {
    // As the camera's own WorldToScreenPoint: placed from its transform first.
    camera_->SyncFromTransform();
    projection_ = camera_->camera.Projection();
  }
  const engine::Vector3 s = (*projection_)(p.position);
  // On a screen 1000 wide and 2000 high, x must lie between 50 and 950 and y between 360 and 1760.
  const float w = static_cast<float>(camera_->camera.pixelWidth());
  const float h = static_cast<float>(camera_->camera.pixelHeight());
  return s.z > 0.0f && s.x > w * SideMargin && s.x < w * (1.0f - SideMargin) && s.y > h * BottomMargin &&
         s.y < h * (1.0f - TopMargin);
}

bool CylinderCameraFraming::Sees(const CylinderCameraController& cam, const FramingPoint& p) {
  return View(cam).Sees(p);
}

int CylinderCameraFraming::CountSeen(const CylinderCameraController& cam, const std::vector<FramingPoint>& points) {
  View view(cam);
  int n = 0;
  for (const FramingPoint& p : points) {
    n += view.Sees(p) ? 1 : 0;
  }
  return n;
}

engine::Vector2 CylinderCameraFraming::BestLocation(CylinderCameraController& cam,
                                                    const std::vector<FramingPoint>& points) {
  const engine::Vector2 saved = cam.CamBaseLocation;
  const engine::Vector2 savedDelta = cam.camLocationDelta;
  cam.camLocationDelta = engine::Vector2(0.0f);
  // Heights inside the limits the camera rests within (clear of the rubber band).
  const float low = cam.VerticalLimitMin + cam.OverscrollThreshold.y;
  // Keeps the range from turning over when the limits are close: limits 0 and 1 with a threshold
  // of 0.6 give low 0.6 and high 0.6, so all nine heights fall together.
  const float high = std::max(low, cam.VerticalLimitMax - cam.OverscrollThreshold.y);
  constexpr int AngleSteps = 72, HeightSteps = 8;
  engine::Vector2 best = saved;
  // Below any real count, so the first admitted trial is taken even if it sees nothing. If the
  // rotation limits admit none, the saved location is returned.
  int bestSeen = -1;
  float bestMove = 0.0f;
  for (int hi = 0; hi <= HeightSteps; ++hi) {
    const float t = low + (high - low) * static_cast<float>(hi) / static_cast<float>(HeightSteps);
    for (int ai = 0; ai < AngleSteps; ++ai) {
      float angle = 360.0f * static_cast<float>(ai) / static_cast<float>(AngleSteps);
      if (!cam.CanRotate360) {
        if (angle < cam.RotationLimitMin || angle > cam.RotationLimitMax) {
          continue;
        }
      }
      cam.CamBaseLocation = engine::Vector2(angle, t);
      cam.InternalMoveDelta();
      const int seen = CountSeen(cam, points);
      // The turn is measured the short way round: from 350 to 10 degrees is 20, a cost of 0.11.
      // Half a turn weighs as much as one unit of height.
      const float turn = std::fabs(engine::Mathf::DeltaAngle(saved.x, angle));
      const float move = turn / 180.0f + std::fabs(t - saved.y);
      if (seen > bestSeen || (seen == bestSeen && move < bestMove)) {
        bestSeen = seen;
        bestMove = move;
        // Read back from the controller, so any change it made to the trial while placing itself
        // is kept.
        best = cam.CamBaseLocation;
      }
    }
  }
  cam.CamBaseLocation = saved;
  cam.camLocationDelta = savedDelta;
  cam.InternalMoveDelta();
  return best;
}

}  // namespace ug

#include "engine/scene/GameObject.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/level/LEHooks.h"

namespace ug {

void CameraFrameOnReveal::Awake() {
  spots_.reserve(static_cast<size_t>(gameObject().childCount()));
}

void CameraFrameOnReveal::OnDisable() {
  hiddenOnce_ = true;
}

void CameraFrameOnReveal::OnEnable() {
  if (hiddenOnce_) {
    Frame();
  }
}

bool CameraFrameOnReveal::Frame() {
  if (!cam || !focus || cam->IsUserDragging()) {
    return false;
  }
  std::vector<FramingPoint>& spots = spots_;
  spots.clear();
  for (int i = 0; i < gameObject().childCount(); ++i) {
    engine::GameObject* child = gameObject().GetChild(i);
    const LESpotHooks* spot = child && child->activeSelf() ? child->GetComponent<LESpotHooks>() : nullptr;
    if (spot) {
      spots.push_back({spot->GetSpotPosition(), spot->GetSpotUp()});
    }
  }
  if (spots.empty()) {
    return false;
  }
  const int seenNow = CylinderCameraFraming::CountSeen(*cam, spots);
  const engine::Vector2 best = CylinderCameraFraming::BestLocation(*cam, spots);
  const engine::Vector2 saved = cam->CamBaseLocation;
  cam->CamBaseLocation = best;
  cam->InternalMoveDelta();
  // The search returns only a location, so the camera is put there once more to count. An equal
  // count leaves the view alone.
  const int seenBest = CylinderCameraFraming::CountSeen(*cam, spots);
  cam->CamBaseLocation = saved;
  cam->InternalMoveDelta();
  if (seenBest <= seenNow) {
    return false;
  }
  focus->GlideTo(best);
  return true;
}

}  // namespace ug
