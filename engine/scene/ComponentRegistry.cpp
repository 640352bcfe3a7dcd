/*
 * Keeps a table of component types so that they can be created by name and their fields moved to
 * and from JSON. Lookups scan the table in order, by name or by exact type.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on first use, so registration from another file's static initialiser works in whatever
// order they run.
std::vector<ComponentRegistry::Entry>& Entries() {
  static std::vector<ComponentRegistry::Entry> entries;
  return entries;
}
}  // namespace

// Adding an entry can reallocate the vector, so pointers from Find and FindFor shouldn't be kept
// across a registration.
void ComponentRegistry::Insert(Entry entry) {
  auto& list = Entries();
  for (auto& e : list) {
    if (e.name == entry.name) {
      e = std::move(entry);
      return;
    }
  }
  list.push_back(std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  for (const auto& e : Entries()) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::FindFor(const Component& component) {
  // typeid on a reference gives the object's real class, so a subclass doesn't match its base's
  // entry. A type registered under two names finds the earlier one.
  const std::type_index type = typeid(component);
  for (const auto& e : Entries()) {
    if (e.type == type) {
      return &e;
    }
  }
  return nullptr;
}

Component* ComponentRegistry::Add(GameObject& object, std::string_view typeName,
                                  const nlohmann::json* fields) {
  const Entry* e = Find(typeName);
  if (!e) {
    LogError("Unknown component type '" + std::string(typeName) + "' on '" + object.name() + "'");
    return nullptr;
  }
  std::unique_ptr<Component> c = e->create();
  // Fields are read before attaching, because on an active object Awake runs at once and should
  // see the loaded values. Read errors are only logged; the component is still added.
  if (fields && e->read) {
    std::vector<std::string> errors;
    e->read(*c, *fields, &errors);
    for (const auto& err : errors) {
      LogWarning(std::string(typeName) + " on '" + object.name() + "': " + err);
    }
  }
  return object.AddComponentInstance(std::move(c));
}

nlohmann::json ComponentRegistry::WriteFields(const Component& component) {
  const Entry* e = FindFor(component);
  if (!e || !e->write) {
    return nlohmann::json::object();
  }
  return e->write(component);
}

// False when the type has no reader or a field reported an error; nothing is rolled back here.
bool ComponentRegistry::ReadFields(Component& component, const nlohmann::json& fields) {
  const Entry* e = FindFor(component);
  if (!e || !e->read) {
    return false;
  }
  std::vector<std::string> errors;
  e->read(component, fields, &errors);
  for (const auto& err : errors) {
    LogWarning(e->name + ": " + err);
  }
  return errors.empty();
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& e : Entries()) {
    names.push_back(e.name);
  }
  return names;
}

}  // namespace engine
