#include "game/avatar/AvatarLevelRig.h"

#include "engine/physics/Collider.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/avatar/CameraEventNotifier.h"
#include "game/avatar/CameraGoalWatch.h"
#include "game/avatar/CameraShake.h"
#include "game/avatar/CylinderCameraController.h"
#include "game/avatar/CylinderCameraFocus.h"
#include "game/avatar/CylinderCameraFraming.h"
#include "game/avatar/InputDispatcher2.h"
#include "game/level/LELevelSceneParts.h"
#include "game/level/LEManager.h"
#include "game/level/LESpecificData.h"

namespace ug {

namespace {

constexpr int TrunkTouchLayer = 13;  // LayerIdMask PFXCollision 8192, inside the tap mask
constexpr float DefaultFieldOfView = 50.0f;

engine::GameObject* FindTagged(engine::GameObject& parent, const char* tag) {
  for (int i = 0; i < parent.childCount(); ++i) {
    engine::GameObject* child = parent.GetChild(i);
    if (child && child->CompareTag(tag)) {
      return child;
    }
  }
  return nullptr;
}

// A centre line for scenes whose data has none: the trunk's axis, bottom to top, in
// even steps (nearest-point lookups project on the line's first to last-but-one point).
void EnsureCentreLine(LevelSceneData& data) {
  Vantor::VNTLinearSpline& line = data.CenterLine;
  if (line.CPCountIncludeLast() >= 2) {
    return;
  }
  constexpr int Points = 11;
  line.CPList.clear();
  const float height = data.Trunk.Height > 0.0f ? data.Trunk.Height : 1.0f;
  const float step = height / static_cast<float>(Points - 1);
  for (int i = 0; i < Points; ++i) {
    Vantor::VNTLinearSplineCP cp;
    cp.Position = engine::Vector3(0.0f, data.Trunk.BaseY + step * static_cast<float>(i), 0.0f);
    cp.Tangent = engine::Vec3::Up;
    cp.Normal = engine::Vec3::Forward;
    cp.StartLength = step * static_cast<float>(i);
    cp.LocalLength = i + 1 < Points ? step : 0.0f;
    line.CPList.push_back(cp);
  }
  line.SetInternalData(height, step);
}

}  // namespace

void BuildLevelRig(LELevelSceneParts& parts, InputDispatcher2* input) {
  LESpecificData* data = parts.data;
  if (!data || !data->TheCylinderCamera || !data->TheMainCamera) {
    return;
  }
  LevelSceneData* scene = data->sceneData.get();

  // Input first, so the camera has it when it starts: the one handed over, else one for
  // this level.
  InputDispatcher2* dispatcher = input ? input : parts.root->AddComponent<InputDispatcher2>();
  dispatcher->SetEnabled(false);

  auto* ccc = data->TheCylinderCamera->AddComponent<CylinderCameraController>();
  if (scene) {
    EnsureCentreLine(*scene);
    ccc->GridCenterSpline = &scene->CenterLine;
    ccc->ApplySceneSettings(scene->Camera);
  }
  engine::GameObject* base = engine::GameObject::Create("_CameraBase", &data->TheCylinderCamera->transform());
  engine::GameObject* rig = engine::GameObject::Create("CameraRig", &base->transform());
  ccc->CameraBase = &base->transform();
  ccc->theVCamera = rig;
  ccc->inputDispatcher = dispatcher;

  engine::GameObject* main = data->TheMainCamera;
  main->SetParent(rig, false);
  main->transform().SetLocalPosition(engine::Vector3(0.0f));
  main->transform().SetLocalRotation(engine::Quat::Identity);
  auto* camera = main->GetComponent<engine::SceneCamera>();
  if (!camera) {
    camera = main->AddComponent<engine::SceneCamera>();
  }
  camera->SetFieldOfView(scene ? scene->Camera.FieldOfView : DefaultFieldOfView);
  camera->camera.nearClipPlane = 0.1f;
  camera->camera.farClipPlane = 400.0f;
  camera->camera.backgroundColor = engine::Color(0.55f, 0.76f, 0.88f, 1.0f);
  ccc->theCamera = camera;
  auto* shaker = main->AddComponent<CameraShake>();
  ccc->theCameraShaker = shaker;
  data->TheCameraShaker = shaker;

  auto* focus = parts.root->AddComponent<CylinderCameraFocus>();
  if (parts.runner) {
    parts.runner->AttachCameraFocus(focus);
    // After a cutscene the camera glides back from where its virtual camera left the
    // view; a new level starts with none.
    CameraEventNotifier::Forget();
    parts.runner->Cutscene().SetLastVirtualCameraPosition([](engine::Vector3& position) {
      return CameraEventNotifier::LastActivePosition(position);
    });
  }

  // Each placement group, when the script reveals it, brings the camera to its spots.
  focus->SetCylinderCamera(ccc);
  for (engine::GameObject* group : data->TheTowerGroup) {
    if (group) {
      auto* framer = group->AddComponent<CameraFrameOnReveal>();
      framer->cam = ccc;
      framer->focus = focus;
    }
  }
  // Creatures near the goal out of sight: a marker at the screen's edge, and the
  // camera brought to a trunk hit from out of sight.
  auto* watch = parts.root->AddComponent<CameraGoalWatch>();
  watch->cam = ccc;
  watch->focus = focus;
  watch->runner = parts.runner;

  // Taps on the trunk: an upright cylinder of the trunk's size on a tap layer.
  if (engine::GameObject* trunk = FindTagged(data->gameObject(), "Trunk");
      trunk && scene && !trunk->GetComponent<engine::Collider>()) {
    trunk->SetLayer(TrunkTouchLayer);
    auto* cylinder = trunk->AddComponent<engine::CylinderCollider>();
    cylinder->SetRadius(scene->Trunk.Radius);
    cylinder->SetHeight(scene->Trunk.Height);
  }
}

}  // namespace ug
