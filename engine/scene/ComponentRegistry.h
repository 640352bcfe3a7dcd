#pragma once
// Component types by name, so scenes and templates can be written as JSON:
//   ComponentRegistry::Register<Spinner>("Spinner");   // or T::ClassName when declared
// A type with a Fields visitor (engine/core/Fields.h) gets its fields read from and
// written to JSON in the component form (engine/core/JsonFields.h); any registered type can be added by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // Null when the type declares no fields.
    std::function<void(Component&, const nlohmann::json&, std::vector<std::string>*)> read;
    std::function<nlohmann::json(const Component&)> write;
  };

  template <class T>
  static void Register(const char* name = nullptr);

  static const Entry* Find(std::string_view name);
  static const Entry* FindFor(const Component& component);
  // Adds a component of the named type to `object`, reading `fields` when given.
  // Null (and an error logged) when the type is unknown.
  static Component* Add(GameObject& object, std::string_view typeName,
                        const nlohmann::json* fields = nullptr);
  // The component's fields as JSON ({} for a type without fields or not registered).
  static nlohmann::json WriteFields(const Component& component);
  static bool ReadFields(Component& component, const nlohmann::json& fields);
  static std::vector<std::string> Names();

 private:
  // Replaces an entry of the same name.
  static void Insert(Entry entry);
};

template <class T>
void ComponentRegistry::Register(const char* name) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
  if (!name) {
    if constexpr (requires { T::ClassName; }) {
      name = T::ClassName;
    }
  }
  if (!name) {
    return;
  }
  Entry e;
  e.name = name;
  e.type = typeid(T);
  e.create = []() -> std::unique_ptr<Component> {
    auto c = std::make_unique<T>();
    if constexpr (CopyClone<T>) {
      c->cloner_ = &Component::CopyAs<T>;
    }
    return c;
  };
  if constexpr (HasFields<T>) {
    e.read = [](Component& c, const nlohmann::json& j, std::vector<std::string>* errors) {
      JsonFieldReader<kComponentJson> reader(j, errors);
      static_cast<T&>(c).Fields(reader);
    };
    e.write = [](const Component& c) { return ToJson<kComponentJson>(static_cast<const T&>(c)); };
  }
  Insert(std::move(e));
}

}  // namespace engine
