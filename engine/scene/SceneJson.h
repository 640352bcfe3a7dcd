#pragma once
// Scenes and templates written as JSON.
//
//   { "objects": [
//       { "name": "Trunk", "tag": "Trunk", "layer": 11, "active": true,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "Spinner", "Speed": 30 } ],
//         "children": [ ... ] },
//       { "template": "Lantern", "name": "Lantern A", "position": [1, 0, 0] } ] }
//
// "rotation" is Euler degrees ([x, y, z]) or a quaternion ([x, y, z, w]). A component's
// other keys are its fields (ComponentRegistry). "template" instantiates a template of
// the world by name and then applies the given name, tag, layer, pose and activity.
// Unknown component types and templates are logged and skipped.
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;
class World;

struct SceneJson {
  // Builds {"objects": [...]} (or a bare array of objects) into `scene`. False when the
  // description has the wrong shape; objects before the fault stay.
  static bool Build(Scene& scene, const nlohmann::json& description);
  // One object tree, at the root of `scene` or under `parent`. Null on a malformed entry.
  static GameObject* CreateObject(World& world, Scene* scene, Transform* parent,
                                  const nlohmann::json& object);
  // A template (see World::CreateTemplate) from one object description.
  static GameObject* CreateTemplate(World& world, const nlohmann::json& object);
  // The description of an object tree, readable by CreateObject.
  static nlohmann::json Describe(const GameObject& object);
};

}  // namespace engine
