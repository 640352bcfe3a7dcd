/*
 * Turns a JSON list of cutscenes into scenes the world can load by name. Registration reads the
 * whole list first, so an entry rejected there means the call registers nothing. Each description
 * then moves into a shared object held by its scene's callback. The game objects are made only
 * when that callback runs, from the description alone, without going back to the file.
 */
#include "game/core/LECutsceneScenes.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/avatar/CameraEventNotifier.h"
#include "game/fx/ScenicBehaviour.h"
#include "game/level/CutsceneController.h"

namespace ug {

namespace {

using json = nlohmann::json;

// One parsed entry of the list. The controller is shared, so repeated loads of the scene hand the
// same one to their Animator.
struct CutsceneDesc {
  std::string name;
  std::shared_ptr<const engine::AnimatorController> controller;
  std::vector<CutsceneController::DialogInfo> dialog;
  // These two defaults stand when the entry leaves its key out, because the reader passes them as
  // the fallback.
  float charRevealSpeed = 2.5f;
  float endPause = 1.5f;
  // The cutscene's virtual camera, when it has one.
  bool hasCamera = false;
  // Meaningful only while hasCamera is true.
  engine::Vector3 cameraPosition{0.0f}, cameraLookAt{0.0f};
  float cameraFieldOfView = 0.0f;
};

// Writes `out` only after all three elements have proved to be numbers, so a false result leaves
// it as it was.
bool ReadVector(const json& j, engine::Vector3& out) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
    return false;
  }
  out = engine::Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

// Appends to `out` entry by entry and stops at the first one it rejects. Entries read before that
// stay in `out`, so the caller must ignore the list when this returns false.
bool ReadDescs(const std::string& text, std::vector<CutsceneDesc>& out, std::string& error) {
  std::string why;
  // A failed parse becomes the discarded value. Reasons other than kJsonNotValid are passed on as
  // they are; plain invalid text shares the message for a wrong layout below.
  const json j = engine::ParseJson(text, &why).value_or(json::value_t::discarded);
  if (j.is_discarded() && why != engine::kJsonNotValid) {
    error = why;
    return false;
  }
  // The order of tests matters: operator[] on a const json needs the key to exist, so contains has
  // to come first.
  if (j.is_discarded() || !j.is_object() || !j.contains("Cutscenes") || !j["Cutscenes"].is_array()) {
    error = "not a cutscene list ({\"Cutscenes\": [...]})";
    return false;
  }
  for (const json& c : j["Cutscenes"]) {
    CutsceneDesc d;
    d.name = c.value("Name", std::string());
    if (d.name.empty()) {
      error = "a cutscene without a Name";
      return false;
    }
    if (!c.contains("Controller") || !c["Controller"].is_object()) {
      error = "cutscene " + d.name + " has no Controller";
      return false;
    }
    // The controller is nested in the entry as an object, while FromJson takes text, so it is
    // written out again here.
    d.controller = engine::AnimatorController::FromJson(c["Controller"].dump(), d.name);
    if (!d.controller) {
      error = "cutscene " + d.name + ": its Controller is not a valid animation controller";
      return false;
    }
    d.charRevealSpeed = c.value("CharRevealSpeed", d.charRevealSpeed);
    d.endPause = c.value("EndofSentencePause", d.endPause);
    if (c.contains("Camera")) {
      const json& cam = c["Camera"];
      if (!cam.is_object() || !cam.contains("Position") || !cam.contains("LookAt") ||
          !ReadVector(cam["Position"], d.cameraPosition) || !ReadVector(cam["LookAt"], d.cameraLookAt)) {
        error = "cutscene " + d.name + ": its Camera needs a Position and a LookAt of three numbers";
        return false;
      }
      // Fetched as json rather than float, because value() would throw on a string. A missing or
      // non-numeric field gives 0 and the entry is still accepted.
      const json fov = cam.value("FieldOfView", json(0.0));
      d.cameraFieldOfView = fov.is_number() ? fov.get<float>() : 0.0f;
      d.hasCamera = true;
    }
    // An entry without Dialog simply has no lines, and a line lacking a key gets an empty string
    // for it.
    for (const json& line : c.value("Dialog", json::array())) {
      CutsceneController::DialogInfo info;
      info.TxtKey = line.value("TxtKey", std::string());
      info.VOKey = line.value("VOKey", std::string());
      d.dialog.push_back(std::move(info));
    }
    out.push_back(std::move(d));
  }
  return true;
}

// The event handlers below hold plain pointers to components on this root and its child, so those
// components must live as long as the Animator can raise events.
void BuildCutscene(const CutsceneDesc& d) {
  engine::GameObject* root = engine::GameObject::Create(d.name);
  auto* bar = root->AddComponent<CutsceneController>();
  bar->DialogList = d.dialog;
  bar->CharRevealSpeed = d.charRevealSpeed;
  bar->EndofSentencePause = d.endPause;
  auto* anim = root->AddComponent<engine::Animator>();
  anim->SetController(d.controller);
  anim->AddEventHandler("ShowDialog", [bar](const engine::AnimationEvent& e) { bar->ShowDialog(e.intParameter); });
  if (d.hasCamera) {
    engine::GameObject* cam = engine::GameObject::Create("VirtualCamera", &root->transform());
    cam->transform().SetPosition(d.cameraPosition);
    // When both points coincide there is no direction to look in, so the camera keeps the rotation
    // it was created with.
    if (engine::Vec3::SqrMagnitude(d.cameraLookAt - d.cameraPosition) > 0.0f) {
      cam->transform().LookAt(d.cameraLookAt, engine::Vec3::Up);
    }
    auto* notifier = cam->AddComponent<CameraEventNotifier>();
    notifier->FieldOfView = d.cameraFieldOfView;
    anim->AddEventHandler("ActivateEvent", [notifier](const engine::AnimationEvent&) { notifier->ActivateEvent(); });
  }
}

}  // namespace

int RegisterCutsceneScenes(engine::World& world) {
  const auto file = engine::ResolvePackageUrl(engine::PackageUrl("Art/cutscenes.json"));
  const auto text = file ? engine::ReadTextFile(*file) : std::nullopt;
  if (!text) {
    engine::LogWarning("Cutscenes: Art/cutscenes.json is not in the package; scripts cannot load cutscene scenes");
    return 0;
  }
  std::vector<CutsceneDesc> descs;
  std::string error;
  if (!ReadDescs(*text, descs, error)) {
    engine::LogError("Cutscenes: Art/cutscenes.json: " + error);
    return 0;
  }
  // The end-of-take states of the controllers report through these behaviours.
  RegisterFxBehaviours();
  int added = 0;
  for (CutsceneDesc& d : descs) {
    // Scenes registered earlier are left alone, so calling this again does not replace them.
    if (world.IsRegistered(d.name)) {
      continue;
    }
    // The move empties `d`, so everything after it reads the name from `desc`. A shared pointer
    // lets the callback be copied and run more than once on the same description.
    auto desc = std::make_shared<CutsceneDesc>(std::move(d));
    if (world.RegisterScene(desc->name, [desc](engine::Scene&) { BuildCutscene(*desc); })) {
      ++added;
    }
  }
  return added;
}

}  // namespace ug
