#pragma once
// An animation controller described as data: parameters, and layers of states joined
// by transitions. Many Animators share one controller; each keeps its own parameter
// values and state. States carry a length in seconds, so a controller is also a
// timeline: a chain of states with exit-time transitions plays out the same in a
// headless run as in a window.
//
// JSON form:
//   { "parameters": [ {"name": "Type", "type": "int", "default": 0},
//                     {"name": "HoldTrigger", "type": "trigger"} ],      // float|int|bool|trigger
//     "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "tag": "", "length": 1, "loop": true, "speed": 1,
//                     "speedParameter": "SpeedMul", "behaviours": ["MyBehaviour"],
//                     "events": [ {"time": 0.5, "function": "ShowDialog", "int": 1,
//                                  "float": 0, "string": ""} ] } ],
//       "transitions": [ { "from": "Idle", "to": "Item",         // "from": "Any" for any state
//                          "conditions": [ {"parameter": "Type", "mode": "Equals", "threshold": 1} ],
//                          "hasExitTime": false, "exitTime": 0.9, "duration": 0.25,
//                          "offset": 0, "canTransitionToSelf": true } ] } ] }
// Condition modes: If, IfNot (bools and triggers), Greater, Less (floats and ints),
// Equals, NotEqual (ints). Transition durations are seconds; exit times and offsets are
// normalised state time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  uint32_t hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationEventDesc {
  float time = 0;  // normalised state time
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct AnimatorStateDesc {
  std::string name;
  uint32_t nameHash = 0;
  uint32_t fullPathHash = 0;  // "Layer.State"
  std::string tag;
  uint32_t tagHash = 0;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  int speedParameter = -1;  // index of a float parameter multiplying speed, or -1
  bool loop = false;
  std::vector<std::string> behaviours;
  std::vector<AnimationEventDesc> events;  // by time
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransitionDesc {
  int from = -1;  // -1: any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds
  float offset = 0;    // normalised start time in the destination
  bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorLayerDesc {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorStateDesc> states;
  std::vector<AnimatorTransitionDesc> anyStateTransitions;
  // Per state, its outgoing transitions in authored order.
  std::vector<std::vector<AnimatorTransitionDesc>> stateTransitions;

  int FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDesc> layers;

  // Null (and each problem logged) when the text is not a valid controller.
  static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string name = "");
  static std::shared_ptr<const AnimatorController> FromFile(const std::string& path);

  int FindParameter(uint32_t hash) const;
  int FindParameter(std::string_view name) const;

  // Loaded controllers by name, so scenes written as JSON can name theirs.
  static void Register(std::string name, std::shared_ptr<const AnimatorController> controller);
  static std::shared_ptr<const AnimatorController> Find(std::string_view name);
};

}  // namespace engine
