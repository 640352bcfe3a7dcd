#include "game/avatar/CameraGoalWatch.h"

#include <cmath>

#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/avatar/CylinderCameraFraming.h"
#include "game/creatures/CreatureBase.h"
#include "game/level/LEManager.h"
#include "game/creatures/LEManagerPool.h"

namespace ug {

namespace {

// The angle (degrees, 0 facing +z, growing toward +x) of a point round the trunk.
float AngleOf(const engine::Vector3& p) {
  return engine::Mathf::Repeat(std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg, 360.0f);
}

}  // namespace

void CameraGoalWatch::Awake() {
  unseen_.reserve(LEManagerPool::CreatureCapacity);
}

void CameraGoalWatch::LateUpdate() {
  Step();
}

void CameraGoalWatch::Step() {
  LEManager* r = runner;
  // Only the first one unseen last frame matters below: kept by value, no copy of the list.
  const bool hadUnseen = !unseen_.empty();
  const engine::Vector3 firstUnseenBefore = hadUnseen ? unseen_.front() : engine::Vector3{};
  unseen_.clear();
  side_ = 0;
  if (!r || !cam || r->IsLevelCompleted() || cam->IsShowingVirtualCamera()) {
    lastTrunkHP_ = -1.0f;
    return;
  }
  if (LEManagerPool* pool = LEManagerPool::Of(r)) {
    float nearest = 1e9f;
    CylinderCameraFraming::View view(*cam);
    for (const CreatureBase* c : pool->GetActiveCreatures()) {
      if (!c || !c->IsAlive() || c->GetTFOnPath() < NearGoal) {
        continue;
      }
      const engine::Vector3 p = c->GetPosition();
      const engine::Vector3 out(p.x, 0.0f, p.z);
      const FramingPoint point{p, engine::Vec3::SqrMagnitude(out) > 0.0f ? out : engine::Vec3::Forward};
      if (view.Sees(point)) {
        continue;
      }
      unseen_.push_back(p);
      const float turn = engine::Mathf::DeltaAngle(cam->ShownLocation().x, AngleOf(p));
      if (std::fabs(turn) < nearest) {
        nearest = std::fabs(turn);
        // A larger angle lies to the left on the screen (columns grow toward +x).
        side_ = turn > 0.0f ? -1 : 1;
      }
    }
  }
  // A hit on the trunk while a creature near the goal was out of sight: show where.
  const float hp = r->TrunkHP();
  if (lastTrunkHP_ >= 0.0f && hp < lastTrunkHP_ && hadUnseen && focus &&
      !cam->IsUserDragging()) {
    focus->SetFocusPoint(firstUnseenBefore, false);
    ++nudges_;
  }
  lastTrunkHP_ = hp;
}

bool CameraGoalWatch::LookAtUnseen() {
  if (unseen_.empty() || !focus || !cam) {
    return false;
  }
  const engine::Vector3* best = nullptr;
  float nearest = 1e9f;
  for (const engine::Vector3& p : unseen_) {
    const float turn = std::fabs(engine::Mathf::DeltaAngle(cam->ShownLocation().x, AngleOf(p)));
    if (turn < nearest) {
      nearest = turn;
      best = &p;
    }
  }
  focus->SetFocusPoint(*best, false);
  return true;
}

}  // namespace ug
