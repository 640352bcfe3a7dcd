/*
 * Builds a shared, read-only controller from JSON text and keeps a process-wide list of
 * controllers by name. FromFile hands a file's text to FromJson, which reads the parameters first,
 * then each layer's states, then its transitions, since later parts store indices into earlier
 * ones. A Parser carries the log name and a success flag through the walk. Most problems only
 * clear the flag, so one load can report several, and a controller with any such problem is
 * dropped at the end. Loading does not fill the list; Register does.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

using nlohmann::json;

struct Parser {
  std::string name;
  bool ok = true;

  void Fail(const std::string& what) {
    LogError("Animator controller '" + name + "': " + what);
    ok = false;
  }

  // A missing key or a null gives the fallback silently; a value of the wrong type is logged,
  // fails the load and still gives the fallback so that parsing can go on. On an entry that is no
  // object, find returns end(), so every key of it counts as missing.
  template <class T>
  T Get(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
      return it->get<T>();
    } catch (const json::exception&) {
      Fail(std::string("field '") + key + "' has the wrong type");
      return fallback;
    }
  }
};

// Leaves out untouched for an unknown word, so the caller's default type stays in place.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
  if (s == "float") out = AnimatorParameterType::Float;
  else if (s == "int") out = AnimatorParameterType::Int;
  else if (s == "bool") out = AnimatorParameterType::Bool;
  else if (s == "trigger") out = AnimatorParameterType::Trigger;
  else return false;
  return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
  static const std::pair<const char*, AnimatorConditionMode> modes[] = {
      {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
      {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
      {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
  for (const auto& [n, m] : modes) {
    if (s == n) {
      out = m;
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns the first match or -1. While a layer is being parsed it sees only the states already
// added, which is how FromJson detects duplicates.
int AnimatorLayerDesc::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

// Compares hashes only: two different names with the same hash count as one parameter, and
// FromJson reports the second as declared twice.
int AnimatorController::FindParameter(uint32_t hash) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const { return FindParameter(StringHash32(n)); }

namespace {
std::vector<std::pair<std::string, std::shared_ptr<const AnimatorController>>>& Library() {
  // Built on the first call, so registering from another file's static initialiser works whatever
  // the initialisation order.
  static std::vector<std::pair<std::string, std::shared_ptr<const AnimatorController>>> library;
  return library;
}
}  // namespace

void AnimatorController::Register(std::string n, std::shared_ptr<const AnimatorController> controller) {
  for (auto& entry : Library()) {
    if (entry.first == n) {
      // Replaces the entry in place. Whoever still holds the earlier controller keeps it alive
      // through their own shared_ptr.
      entry.second = std::move(controller);
      return;
    }
  }
  Library().emplace_back(std::move(n), std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view n) {
  for (const auto& entry : Library())
    if (entry.first == n) return entry.second;
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("Animator controller file not found: " + path);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The path serves as the name until the JSON supplies one, so early errors point at the file.
  return FromJson(ss.str(), path);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name) {
  Parser p{name};
  std::string why;
  const std::optional<json> parsed = engine::ParseJson(text, &why);
  if (!parsed || !parsed->is_object()) {
    // Valid JSON of another kind, such as an array, shares one message with text that is not JSON;
    // any other reason from ParseJson is passed on as it is.
    p.Fail(parsed || why == engine::kJsonNotValid ? "not a JSON object" : why);
    return nullptr;
  }
  const json& root = *parsed;
  auto c = std::make_shared<AnimatorController>();
  c->name = p.Get<std::string>(root, "name", name);
  p.name = c->name;

  if (auto it = root.find("parameters"); it != root.end() && it->is_array()) {
    for (const json& jp : *it) {
      AnimatorParameter par;
      par.name = p.Get<std::string>(jp, "name", "");
      par.hash = StringHash32(par.name);
      std::string type = p.Get<std::string>(jp, "type", "float");
      if (par.name.empty()) p.Fail("a parameter has no name");
      // After an unknown type par.type is still Float, so the switch below reads the default as a
      // float and the walk continues.
      if (!ParseType(type, par.type)) p.Fail("parameter '" + par.name + "' has unknown type '" + type + "'");
      // Must run before the push_back below, or each parameter would find itself.
      if (c->FindParameter(par.hash) >= 0) p.Fail("parameter '" + par.name + "' is declared twice");
      switch (par.type) {
        case AnimatorParameterType::Float: par.defaultFloat = p.Get<float>(jp, "default", 0.0f); break;
        case AnimatorParameterType::Int: par.defaultInt = p.Get<int>(jp, "default", 0); break;
        case AnimatorParameterType::Bool: par.defaultBool = p.Get<bool>(jp, "default", false); break;
        case AnimatorParameterType::Trigger: break;
      }
      c->parameters.push_back(std::move(par));
    }
  }

  auto layersIt = root.find("layers");
  if (layersIt == root.end() || !layersIt->is_array() || layersIt->empty()) {
    p.Fail("no layers");
    return nullptr;
  }
  for (const json& jl : *layersIt) {
    AnimatorLayerDesc layer;
    layer.name = p.Get<std::string>(jl, "name", "Base Layer");
    // c->layers holds the layers accepted so far, so without a "weight" the first gets 1 and later
    // ones 0.
    layer.defaultWeight = p.Get<float>(jl, "weight", c->layers.empty() ? 1.0f : 0.0f);
    auto statesIt = jl.find("states");
    if (statesIt == jl.end() || !statesIt->is_array() || statesIt->empty()) {
      p.Fail("layer '" + layer.name + "' has no states");
      // Skipping the layer keeps states.front() below from being called on an empty list.
      continue;
    }
    for (const json& js : *statesIt) {
      AnimatorStateDesc st;
      st.name = p.Get<std::string>(js, "name", "");
      if (st.name.empty()) p.Fail("a state of layer '" + layer.name + "' has no name");
      if (layer.FindState(st.name) >= 0) p.Fail("state '" + st.name + "' is declared twice");
      st.nameHash = StringHash32(st.name);
      st.fullPathHash = StringHash32(layer.name + "." + st.name);
      st.tag = p.Get<std::string>(js, "tag", "");
      st.tagHash = StringHash32(st.tag);
      // Negative lengths become 0, and 0 itself is allowed, so code that divides by the length has
      // to handle it.
      st.length = std::max(0.0f, p.Get<float>(js, "length", 1.0f));
      st.speed = p.Get<float>(js, "speed", 1.0f);
      st.loop = p.Get<bool>(js, "loop", false);
      std::string speedParam = p.Get<std::string>(js, "speedParameter", "");
      if (!speedParam.empty()) {
        st.speedParameter = c->FindParameter(speedParam);
        // The index test comes first because -1 must not reach the subscript.
        if (st.speedParameter < 0 || c->parameters[st.speedParameter].type != AnimatorParameterType::Float)
          p.Fail("state '" + st.name + "' names speed parameter '" + speedParam + "', which is no float parameter");
      }
      st.behaviours = p.Get<std::vector<std::string>>(js, "behaviours", {});
      if (auto ev = js.find("events"); ev != js.end() && ev->is_array()) {
        for (const json& je : *ev) {
          AnimationEventDesc e;
          e.time = p.Get<float>(je, "time", 0.0f);
          e.functionName = p.Get<std::string>(je, "function", "");
          e.intParameter = p.Get<int>(je, "int", 0);
          e.floatParameter = p.Get<float>(je, "float", 0.0f);
          e.stringParameter = p.Get<std::string>(je, "string", "");
          if (e.functionName.empty()) p.Fail("an event of state '" + st.name + "' names no function");
          st.events.push_back(std::move(e));
        }
        // Stable, so events at the same time keep their authored order: A at 0.5, B at 0.2, C at
        // 0.5 become B, A, C.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimationEventDesc& a, const AnimationEventDesc& b) { return a.time < b.time; });
      }
      layer.states.push_back(std::move(st));
    }
    std::string def = p.Get<std::string>(jl, "defaultState", layer.states.front().name);
    layer.defaultState = layer.FindState(def);
    if (layer.defaultState < 0) {
      p.Fail("layer '" + layer.name + "' has unknown default state '" + def + "'");
      layer.defaultState = 0;
    }
    // One list per state, made before any transition is stored, so every valid state index has a
    // slot even if nothing leaves that state.
    layer.stateTransitions.resize(layer.states.size());
    if (auto tr = jl.find("transitions"); tr != jl.end() && tr->is_array()) {
      for (const json& jt : *tr) {
        AnimatorTransitionDesc t;
        std::string from = p.Get<std::string>(jt, "from", "Any");
        std::string to = p.Get<std::string>(jt, "to", "");
        // -1 stands for both "Any" and an unknown name; the check below tells them apart by the
        // text. A state that is itself called "Any" cannot be named as a source.
        t.from = from == "Any" ? -1 : layer.FindState(from);
        t.to = layer.FindState(to);
        if (from != "Any" && t.from < 0) p.Fail("a transition starts at unknown state '" + from + "'");
        if (t.to < 0) p.Fail("a transition leads to unknown state '" + to + "'");
        t.hasExitTime = p.Get<bool>(jt, "hasExitTime", false);
        t.exitTime = p.Get<float>(jt, "exitTime", 1.0f);
        t.duration = std::max(0.0f, p.Get<float>(jt, "duration", 0.0f));
        t.offset = p.Get<float>(jt, "offset", 0.0f);
        t.canTransitionToSelf = p.Get<bool>(jt, "canTransitionToSelf", true);
        if (auto cs = jt.find("conditions"); cs != jt.end() && cs->is_array()) {
          for (const json& jc : *cs) {
            AnimatorCondition cond;
            std::string param = p.Get<std::string>(jc, "parameter", "");
            std::string mode = p.Get<std::string>(jc, "mode", "If");
            cond.parameter = c->FindParameter(param);
            cond.threshold = p.Get<float>(jc, "threshold", 0.0f);
            if (cond.parameter < 0) p.Fail("a condition names unknown parameter '" + param + "'");
            if (!ParseMode(mode, cond.mode)) p.Fail("a condition has unknown mode '" + mode + "'");
            t.conditions.push_back(cond);
          }
        }
        if (!t.hasExitTime && t.conditions.empty()) {
          // Only a warning: the success flag is left alone, so the controller can still load
          // without this transition.
          LogWarning("Animator controller '" + c->name + "': the transition from '" + from + "' to '" + to +
                     "' has neither conditions nor an exit time and is ignored");
          continue;
        }
        // Keeps -1 from being used as a subscript below. A transition from an unknown state also
        // lands in the any-state list here, but the load has already failed by then.
        if (t.from < 0 || t.to < 0) {
          if (t.from == -1 && t.to >= 0) layer.anyStateTransitions.push_back(std::move(t));
          continue;
        }
        // std::move is only a cast, so t.from is still intact when it picks the list; the contents
        // move inside push_back.
        layer.stateTransitions[t.from].push_back(std::move(t));
      }
    }
    c->layers.push_back(std::move(layer));
  }
  if (!p.ok) return nullptr;
  return c;
}

}  // namespace engine
