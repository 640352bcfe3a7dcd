#include "engine/render/Shader.h"

#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Names are looked up without making a string of them.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Registry {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names{std::string()};
  std::unordered_map<int, float> floats;
  std::unordered_map<int, int> ints;
  std::unordered_map<int, Color> colors;
};

Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  Registry& r = Reg();
  auto it = r.ids.find(name);
  if (it != r.ids.end()) {
    return it->second;
  }
  int id = static_cast<int>(r.names.size());
  r.names.emplace_back(name);
  r.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  Registry& r = Reg();
  if (id <= 0 || id >= static_cast<int>(r.names.size())) {
    return r.names[0];
  }
  return r.names[static_cast<size_t>(id)];
}

void Shader::SetGlobalFloat(int id, float value) {
  Reg().floats[id] = value;
}
void Shader::SetGlobalInt(int id, int value) {
  Reg().ints[id] = value;
}
void Shader::SetGlobalColor(int id, Color value) {
  Reg().colors[id] = value;
}

float Shader::GetGlobalFloat(int id) {
  auto& m = Reg().floats;
  auto it = m.find(id);
  return it == m.end() ? 0.0f : it->second;
}
int Shader::GetGlobalInt(int id) {
  auto& m = Reg().ints;
  auto it = m.find(id);
  return it == m.end() ? 0 : it->second;
}
Color Shader::GetGlobalColor(int id) {
  auto& m = Reg().colors;
  auto it = m.find(id);
  return it == m.end() ? Color(0, 0, 0, 0) : it->second;
}
bool Shader::HasGlobalFloat(int id) {
  return Reg().floats.count(id) != 0;
}
bool Shader::HasGlobalInt(int id) {
  return Reg().ints.count(id) != 0;
}
bool Shader::HasGlobalColor(int id) {
  return Reg().colors.count(id) != 0;
}

void Shader::ClearGlobals() {
  Reg().floats.clear();
  Reg().ints.clear();
  Reg().colors.clear();
}

}  // namespace engine
