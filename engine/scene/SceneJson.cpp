/*
 * Turns JSON descriptions into object trees and object trees back into JSON. Build hands each list
 * entry to CreateObject, which either instantiates a template or makes a new object and fills it;
 * Fill calls CreateObject again for the children, so a tree grows depth first with parents made
 * before their children. CreateTemplate shares Fill but starts from a template object of the
 * world. Describe walks the finished tree the other way and writes full objects, without a link to
 * the template they may have come from.
 */
#include "engine/scene/SceneJson.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

bool ReadVec3(const nlohmann::json& j, Vector3& out) {
  return FromJson<kComponentJson>(j, out);
}

// A key that is absent or of the wrong type leaves the object's present value alone. Template
// instances depend on this: they keep what the template gave them unless the entry overrides it.
void ApplyCommon(GameObject& object, const nlohmann::json& j) {
  if (auto it = j.find("name"); it != j.end() && it->is_string()) {
    object.SetName(it->get<std::string>());
  }
  if (auto it = j.find("tag"); it != j.end() && it->is_string()) {
    object.SetTag(it->get<std::string>());
  }
  if (auto it = j.find("layer"); it != j.end() && it->is_number_integer()) {
    object.SetLayer(it->get<int>());
  }
  Transform& t = object.transform();
  Vector3 v;
  if (auto it = j.find("position"); it != j.end() && ReadVec3(*it, v)) {
    t.SetLocalPosition(v);
  }
  if (auto it = j.find("scale"); it != j.end() && ReadVec3(*it, v)) {
    t.SetLocalScale(v);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    Quaternion q;
    // The Euler form is tried first and the quaternion form when that fails. A quaternion of
    // almost zero length describes no turn, so it gets the warning and the rotation stays as it
    // was.
    if (ReadVec3(*it, v)) {
      t.SetLocalEulerAngles(v);
    } else if (FromJson<kComponentJson>(*it, q) && glm::dot(q, q) > 1e-12f) {
      t.SetLocalRotation(q);
    } else {
      LogWarning("Object '" + object.name() + "': rotation must be [x, y, z] degrees or [x, y, z, w]");
    }
  }
}

void Fill(World& world, GameObject& object, const nlohmann::json& j) {
  // Name, tag, layer and pose go first, so a component that reads them while being added finds the
  // described values.
  ApplyCommon(object, j);
  if (auto it = j.find("components"); it != j.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        LogError("Object '" + object.name() + "': a component entry has no type");
        continue;
      }
      // The whole entry is passed on, with its fields beside "type". The result is not looked at,
      // so the remaining components are still tried after one fails.
      ComponentRegistry::Add(object, c["type"].get<std::string>(), &c);
    }
  }
  if (auto it = j.find("children"); it != j.end() && it->is_array()) {
    for (const auto& child : *it) {
      // No scene is needed, since CreateObject does not consult it when there is a parent.
      SceneJson::CreateObject(world, nullptr, &object.transform(), child);
    }
  }
}

}  // namespace

GameObject* SceneJson::CreateObject(World& world, Scene* scene, Transform* parent, const nlohmann::json& j) {
  if (!j.is_object()) {
    LogError("Scene description: an object entry is not an object");
    return nullptr;
  }
  GameObject* object = nullptr;
  if (auto it = j.find("template"); it != j.end()) {
    // A "template" value that is not a string takes the same path as an unknown name. Just this
    // entry is dropped; its siblings are still created.
    GameObject* source = it->is_string() ? world.FindTemplate(it->get<std::string>()) : nullptr;
    if (!source) {
      LogError("Scene description: unknown template " + it->dump());
      return nullptr;
    }
    // Roots land in the scene being built (or the active one).
    object = world.Instantiate(*source, parent);
    // Common values alone are applied to an instance: "components" and "children" written beside
    // "template" are not read.
    ApplyCommon(*object, j);
  } else {
    object = parent ? world.CreateGameObject("GameObject", parent)
                    : (scene ? world.CreateGameObjectIn(*scene, "GameObject")
                             : world.CreateGameObject("GameObject"));
    Fill(world, *object, j);
  }
  // Activity comes last, so components and children are added before the described state takes
  // effect.
  if (auto it = j.find("active"); it != j.end() && it->is_boolean()) {
    object->SetActive(it->get<bool>());
  }
  return object;
}

GameObject* SceneJson::CreateTemplate(World& world, const nlohmann::json& j) {
  if (!j.is_object()) {
    LogError("Template description: not an object");
    return nullptr;
  }
  GameObject* object = world.CreateTemplate("GameObject");
  Fill(world, *object, j);
  if (auto it = j.find("active"); it != j.end() && it->is_boolean()) {
    object->SetActive(it->get<bool>());
  }
  return object;
}

bool SceneJson::Build(Scene& scene, const nlohmann::json& description) {
  const nlohmann::json* list = &description;
  if (description.is_object()) {
    auto it = description.find("objects");
    if (it == description.end()) {
      LogError("Scene '" + scene.name() + "': the description has no \"objects\" list");
      return false;
    }
    list = &*it;
  }
  if (!list->is_array()) {
    LogError("Scene '" + scene.name() + "': \"objects\" is not a list");
    return false;
  }
  // Refused entries do not change the result: [{}, 5] makes one default object, logs an error for
  // 5 and returns true.
  for (const auto& o : *list) {
    CreateObject(scene.world(), &scene, nullptr, o);
  }
  return true;
}

nlohmann::json SceneJson::Describe(const GameObject& object) {
  nlohmann::json j = nlohmann::json::object();
  const Transform& t = object.transform();
  j["name"] = object.name();
  // Keys are left out for "Untagged", layer 0 and active objects. Reading leaves a new object's
  // values alone for absent keys, so these three must match what a new object starts with.
  if (object.tag() != "Untagged") {
    j["tag"] = object.tag();
  }
  if (object.layer() != 0) {
    j["layer"] = object.layer();
  }
  if (!object.activeSelf()) {
    j["active"] = false;
  }
  j["position"] = ToJson<kComponentJson>(t.localPosition());
  // Written as the stored quaternion, so no conversion to angles and back comes between writing
  // and reading.
  j["rotation"] = ToJson<kComponentJson>(t.localRotation());
  j["scale"] = ToJson<kComponentJson>(t.localScale());
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : object.components()) {
    const ComponentRegistry::Entry* e = ComponentRegistry::FindFor(*c);
    // Without a registry entry there is no type name to add the component back by, so it is left
    // out.
    if (!e) {
      continue;
    }
    nlohmann::json cj = ComponentRegistry::WriteFields(*c);
    cj["type"] = e->name;
    components.push_back(std::move(cj));
  }
  if (!components.empty()) {
    j["components"] = std::move(components);
  }
  if (t.childCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* c : t.children()) {
      children.push_back(Describe(c->gameObject()));
    }
    j["children"] = std::move(children);
  }
  return j;
}

}  // namespace engine
