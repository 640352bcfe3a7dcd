/*
 * Turns each frame's touches into taps for the HUD and into moves, zooms and inertia for the
 * cylinder camera. The touches are first recorded and taken through their modes one by one, and
 * CameraStep runs after all of them, so a pinch compares two fingers of the same frame. A touch
 * that begins over the interface is not made Ready, which keeps it from becoming a tap or a drag.
 * The drag list keeps the order in which fingers began to drag, and that order decides which two
 * zoom and which one moves.
 */
#include "game/avatar/InputDispatcher2.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/UISystem.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LEHooks.h"
#include "game/level/LEManager.h"

namespace ug {

InputDispatcher2::InputDispatcher2() {
  for (int i = 0; i < MAX_TOUCH; ++i) {
    // Slot i belongs to finger i; the rest of the class relies on this when it uses a finger id as
    // an index.
    touchList[static_cast<size_t>(i)] = InputTouchInfo(i);
  }
}

InputDispatcher2::~InputDispatcher2() = default;

void InputDispatcher2::SetCameraController(CylinderCameraController* cbc, engine::SceneCamera* camera) {
  // The quality setting's factor scales touches taken at a lowered screen resolution
  // back to full-size pixels. The engine reports touches in window pixels whatever the
  // drawing resolution, so they need no scaling.
  resFactor = 1.0f;
  cameraController = cbc;
  theCamera = camera;
  SetEnabled(cameraController != nullptr && theCamera != nullptr);
}

LEHUDHooks* InputDispatcher2::HUD() const {
  if (hud) {
    return hud;
  }
  // Asked only when a tap ends: the HUD of the level's runner in this world, found then.
  const LEManager* runner = world().FindObjectOfType<LEManager>(true);
  return runner ? runner->HUD() : nullptr;
}

LESpotHooks* InputDispatcher2::SpotOf(engine::GameObject* go) const {
  return go ? go->GetComponentInParent<LESpotHooks>(true) : nullptr;
}

EntityType InputDispatcher2::HitEntity(int fingerId, const engine::Vector2& screenPos,
                                       engine::GameObject*& go, engine::Vector2& uv) const {
  go = nullptr;
  uv = engine::Vector2(0.0f);
  // Asked before the ray is cast, so an interface element drawn over a spot hides that spot from
  // touches.
  const bool overUI =
      isPointerOverUI ? isPointerOverUI(fingerId) : engine::UISystem::IsPointerOverUI(fingerId);
  if (overUI) {
    return EntityType::UI;
  }
  if (!theCamera) {
    return EntityType::Nothing;
  }
  const engine::Ray ray = theCamera->ScreenPointToRay(screenPos);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, RayLength, layerMask)) {
    return EntityType::Nothing;
  }
  engine::GameObject* object = hit.gameObject();
  if (!object) {
    return EntityType::Nothing;
  }
  if (object->CompareTag("TowerPlacement")) {
    go = object;
    uv = hit.textureCoord;
    return EntityType::TowerPlacement;
  }
  if (object->CompareTag("Trunk")) {
    go = object;
    uv = hit.textureCoord;
    return EntityType::Trunk;
  }
  // An object in the layer mask with neither tag counts as nothing, even if a spot lies behind it,
  // because only the one hit is looked at.
  return EntityType::Nothing;
}

std::string InputDispatcher2::TouchInfo(const InputTouchInfo& iti) {
  const engine::Vector2 motion = iti.screenPosC - iti.screenPosL;
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%d %s %s %s %s (%.1f, %.1f)", iti.fingerId, iti.isActive ? "A" : "-",
                TouchPhaseName(iti.thisPhase), InputTouchModeName(iti.thisTouchMode),
                EntityTypeName(iti.hitEntityType), motion.x, motion.y);
  return buffer;
}

// ---------------------------------------------------------------- frame

void InputDispatcher2::Update() {
  const engine::Input* in = input ? input : engine::Input::Current();
  if (!in) {
    return;
  }
  // Unscaled time keeps touch times independent of the game's time scale.
  ProcessFrame(*in, engine::Time::unscaledTime());
}

void InputDispatcher2::ProcessFrame(const engine::Input& in, double now) {
  for (InputTouchInfo& t : touchList) {
    t.updatedThisFrame = false;
  }
  activeTouchCountThisFrame = in.touchCount();
  if (in.scrollDelta() != 0.0f && cameraController) {
    cameraController->ZoomFOV(-in.scrollDelta() * WheelZoomPerNotch);
  }
  // Leaving here also skips CameraStep. The removed list is cleared only further down, so it may
  // still hold last frame's finger, whose inertia must not start twice.
  if (in.touchCount() == 0) {
    return;
  }
  touchDraggedListRemoved.clear();
  draggedListAddedThisFrame = 0;
  for (int i = 0; i < in.touchCount(); ++i) {
    const engine::Touch& touch = in.GetTouch(i);
    // Ids outside 0 to 2 have no slot, so a fourth finger is ignored.
    if (touch.fingerId < 0 || touch.fingerId >= MAX_TOUCH) {
      continue;
    }
    InputTouchInfo& t = touchList[static_cast<size_t>(touch.fingerId)];
    // Recording comes first because ProcessTouch decides by the phase and position stored here.
    t.RecordPhase(touch.phase, touch.position, now);
    ProcessTouch(t, now);
  }
  CameraStep();
}

void InputDispatcher2::ProcessTouch(InputTouchInfo& t, double now) {
  (void)now;
  engine::Vector2 uv;
  switch (t.thisPhase) {
    case engine::TouchPhase::Began: {
      t.hitEntityType = HitEntity(t.fingerId, t.screenPosC, t.hitEntityGO, uv);
      if (t.hitEntityType == EntityType::Nothing || t.hitEntityType == EntityType::Trunk ||
          t.hitEntityType == EntityType::TowerPlacement) {
        t.SetMode(InputTouchMode::Ready);
        // Touching the level catches a camera that is still gliding from an earlier release.
        if (cameraController) {
          cameraController->StopInertia();
        }
      }
      break;
    }
    case engine::TouchPhase::Moved:
      // With the threshold at 8, a finger that went down at (100, 100) is still a tap at (107, 93)
      // and becomes a drag at (108, 100).
      if (t.thisTouchMode == InputTouchMode::Ready &&
          !t.IsSingleTapPositionWithinThreshold(firstTapDeltaPosThreshold)) {
        t.SetMode(InputTouchMode::Dragged);
        t.hasBeenDragged = true;
        if (cameraController) {
          cameraController->BeginUserDrag();
        }
        // A finger that begins again without an Ended or Canceled is still listed, and must not be
        // listed twice.
        if (std::find(touchDraggedList.begin(), touchDraggedList.end(), t.fingerId) ==
            touchDraggedList.end()) {
          touchDraggedList.push_back(t.fingerId);
          ++draggedListAddedThisFrame;
        }
      }
      break;
    case engine::TouchPhase::Ended:
      if (t.thisTouchMode == InputTouchMode::Ready) {
        engine::GameObject* go = nullptr;
        // The hit is tested again where the finger lifts, so the release point chooses the spot.
        // The mode stays Ready, which the next Reset saves as the mark of a tap.
        const EntityType type = HitEntity(t.fingerId, t.screenPosC, go, uv);
        t.hasBeenProcessed = true;
        // The HUD opens the spot's tower menu or closes it (never again once the
        // level has ended: a tap behind the end screen brings nothing back).
        if (LEHUDHooks* h = HUD()) {
          h->TapOnLevel(type == EntityType::TowerPlacement ? SpotOf(go) : nullptr);
        }
      } else if (t.thisTouchMode == InputTouchMode::Dragged) {
        t.SetMode(InputTouchMode::DragComplete);
        std::erase(touchDraggedList, t.fingerId);
        touchDraggedListRemoved.push_back(t.fingerId);
      }
      break;
    case engine::TouchPhase::Canceled:
      // The mode is tested before it is cleared below; otherwise the finger would stay in the drag
      // list for good.
      if (t.thisTouchMode == InputTouchMode::Dragged) {
        std::erase(touchDraggedList, t.fingerId);
        touchDraggedListRemoved.push_back(t.fingerId);
      }
      t.SetMode(InputTouchMode::None);
      break;
    case engine::TouchPhase::Stationary:
      break;
  }
}

// ---------------------------------------------------------------- camera

void InputDispatcher2::CameraStep() {
  prevDraggedPair = draggedPair;
  draggedPair[0] = !touchDraggedList.empty() ? touchDraggedList[0] : -1;
  draggedPair[1] = touchDraggedList.size() > 1 ? touchDraggedList[1] : -1;
  // A changed pair restarts its fingers from where they are, so the camera does not jump. A finger
  // down at x 100 that starts dragging at 112 moves the camera by 0 this frame, and by 8 when it
  // reaches 120.
  if (draggedPair != prevDraggedPair) {
    for (int id : draggedPair) {
      if (id >= 0) {
        touchList[static_cast<size_t>(id)].ResetToCurrentPosition();
      }
    }
  }
  const size_t dragging = touchDraggedList.size();
  const bool released = !touchDraggedListRemoved.empty();
  if (dragging >= 3) {
    Zoom(draggedPair[0], draggedPair[1]);
    Move(touchDraggedList[2]);
  } else if (dragging == 2) {
    Zoom(draggedPair[0], draggedPair[1]);
    if (released) {
      Inertia(touchDraggedListRemoved[0]);
    }
  } else if (dragging == 1) {
    // Dropping to one dragging finger changes the pair, so the finger that is left has just been
    // restarted and its Move below passes a zero delta.
    if (released) {
      Inertia(touchDraggedListRemoved[0]);
    }
    Move(touchDraggedList[0]);
  } else if (released) {
    Inertia(touchDraggedListRemoved[0]);
  }
}

void InputDispatcher2::Move(int fingerId) {
  if (!cameraController || fingerId < 0) {
    return;
  }
  const InputTouchInfo& t = touchList[static_cast<size_t>(fingerId)];
  // The delta is the whole way since the drag's start, not this frame's step: start 100, last 130
  // and now 142 give 42, where Inertia would pass 12.
  cameraController->MoveDelta((t.screenPosC - t.screenPosI) * resFactor);
}

void InputDispatcher2::Inertia(int fingerId) {
  if (!cameraController || fingerId < 0) {
    return;
  }
  const InputTouchInfo& t = touchList[static_cast<size_t>(fingerId)];
  cameraController->MoveDeltaCommit((t.screenPosC - t.screenPosL) * resFactor);
}

void InputDispatcher2::Zoom(int a, int b) {
  if (!cameraController || a < 0 || b < 0) {
    return;
  }
  const InputTouchInfo& ta = touchList[static_cast<size_t>(a)];
  const InputTouchInfo& tb = touchList[static_cast<size_t>(b)];
  // Both fingers need positions from this frame, or the two distances below would mix old and new
  // ones.
  if (!ta.updatedThisFrame || !tb.updatedThisFrame) {
    return;
  }
  // A resting finger keeps its last two positions, so with both at rest the same zoom would be
  // applied again every frame.
  if (ta.thisPhase != engine::TouchPhase::Moved && tb.thisPhase != engine::TouchPhase::Moved) {
    return;
  }
  const float last = engine::Vec2::SqrMagnitude(ta.screenPosL - tb.screenPosL);
  const float now = engine::Vec2::SqrMagnitude(ta.screenPosC - tb.screenPosC);
  // Spreading the fingers from 100 to 110 pixels gives (10000 - 12100) * 0.001 = -2.1; drawing
  // them together gives a positive change.
  cameraController->ZoomFOV((last - now) * resFactor * 0.001f);
}

}  // namespace ug
