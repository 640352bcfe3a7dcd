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
// One global slot per property id, made with the id, so setting a global during play
// never allocates.
struct Global {
  float f = 0;
  int i = 0;
  Color c{0, 0, 0, 0};
  bool hasF = false, hasI = false, hasC = false;
};
struct Registry {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names{std::string()};
  std::vector<Global> globals{Global{}};
};

Registry& Reg() {
  static Registry r;
  return r;
}

// The slot to write; an id no name gave gets one too. Null for a negative id.
Global* Write(int id) {
  if (id < 0) {
    return nullptr;
  }
  std::vector<Global>& g = Reg().globals;
  if (static_cast<size_t>(id) >= g.size()) {
    g.resize(static_cast<size_t>(id) + 1);
  }
  return &g[static_cast<size_t>(id)];
}
// The slot to read, or null when it was never made.
const Global* Read(int id) {
  const std::vector<Global>& g = Reg().globals;
  return id >= 0 && static_cast<size_t>(id) < g.size() ? &g[static_cast<size_t>(id)] : nullptr;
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
  if (r.globals.size() <= static_cast<size_t>(id)) {
    r.globals.resize(static_cast<size_t>(id) + 1);
  }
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
  if (Global* g = Write(id)) {
    g->f = value;
    g->hasF = true;
  }
}
void Shader::SetGlobalInt(int id, int value) {
  if (Global* g = Write(id)) {
    g->i = value;
    g->hasI = true;
  }
}
void Shader::SetGlobalColor(int id, Color value) {
  if (Global* g = Write(id)) {
    g->c = value;
    g->hasC = true;
  }
}

float Shader::GetGlobalFloat(int id) {
  const Global* g = Read(id);
  return g && g->hasF ? g->f : 0.0f;
}
int Shader::GetGlobalInt(int id) {
  const Global* g = Read(id);
  return g && g->hasI ? g->i : 0;
}
Color Shader::GetGlobalColor(int id) {
  const Global* g = Read(id);
  return g && g->hasC ? g->c : Color(0, 0, 0, 0);
}
bool Shader::HasGlobalFloat(int id) {
  const Global* g = Read(id);
  return g && g->hasF;
}
bool Shader::HasGlobalInt(int id) {
  const Global* g = Read(id);
  return g && g->hasI;
}
bool Shader::HasGlobalColor(int id) {
  const Global* g = Read(id);
  return g && g->hasC;
}

void Shader::ClearGlobals() {
  for (Global& g : Reg().globals) {
    g = Global{};
  }
}

}  // namespace engine
