#pragma once
// Turns the level's touches into actions. A tap on a tower placement spot opens
// the tower menu for it, a tap anywhere else closes it; one dragging finger moves
// the cylinder camera, two pinch-zoom it, a third moves it while the other two
// zoom, and the last motion of a released finger becomes the camera's inertia.
// The mouse wheel zooms too (turned away from the user: closer).
// Touches that begin over the on-screen interface are left to it. The mouse
// arrives as a touch (the engine's input reports it so).
//
// The level's camera rig is handed its dispatcher when the level scene is assembled
// (the game's, which lives on the engine object for the whole run, or one of the
// level's own); the cylinder camera enables it when it starts by handing it itself
// and the camera; without both it stays disabled.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/scene/Component.h"
#include "game/avatar/InputTouchInfo.h"

namespace engine {
class GameObject;
class Input;
class SceneCamera;
}  // namespace engine

namespace ug {

class CylinderCameraController;
class LEHUDHooks;
class LESpotHooks;

class InputDispatcher2 : public engine::Component {
 public:
  static constexpr const char* ClassName = "InputDispatcher2";
  static constexpr int MAX_TOUCH = 3;
  static constexpr uint32_t DefaultLayerMask = 24576;  // PFXCollision + TowerAndLocator
  static constexpr float RayLength = 10.0f;
  // One wheel notch zooms as far as a pinch of this many (squared-distance) units.
  static constexpr float WheelZoomPerNotch = 400.0f;

  InputDispatcher2();
  ~InputDispatcher2() override;

  void Update() override;

  void SetCameraController(CylinderCameraController* cbc, engine::SceneCamera* camera);
  EntityType HitEntity(int fingerId, const engine::Vector2& screenPos, engine::GameObject*& go,
                       engine::Vector2& uv) const;
  // "{finger} {A|-} {phase} {mode} {hit} {motion}" for the debug overlay.
  static std::string TouchInfo(const InputTouchInfo& iti);

  // One frame of touches (Update reads the engine's current input).
  void ProcessFrame(const engine::Input& in, double now);

  float firstTapDeltaPosThreshold = 8.0f;
  float secondTapTimerThreshold = 0.6f;
  float secondTapDeltaPosThreshold = 30.0f;
  uint32_t layerMask = DefaultLayerMask;
  CylinderCameraController* cameraController = nullptr;
  engine::SceneCamera* theCamera = nullptr;
  std::array<InputTouchInfo, MAX_TOUCH> touchList;
  std::vector<int> touchDraggedList;
  std::vector<int> touchDraggedListRemoved;
  std::array<int, 2> draggedPair{-1, -1};
  std::array<int, 2> prevDraggedPair{-1, -1};
  int activeTouchCountThisFrame = 0;
  int draggedListAddedThisFrame = 0;
  float resFactor = 1.0f;

  // ---- links (null: the running level's) ----
  LEHUDHooks* hud = nullptr;
  const engine::Input* input = nullptr;
  // Whether finger `id` is over the interface (default: the UI system's answer).
  std::function<bool(int fingerId)> isPointerOverUI;

 private:
  void ProcessTouch(InputTouchInfo& t, double now);
  void CameraStep();
  void Move(int fingerId);
  void Inertia(int fingerId);
  void Zoom(int a, int b);
  LEHUDHooks* HUD() const;
  LESpotHooks* SpotOf(engine::GameObject* go) const;
};

}  // namespace ug
