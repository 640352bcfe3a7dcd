#pragma once
// Per-object animation controller: parameter values, one state machine per layer,
// layer weights, state behaviours and animation events. It runs the same headless and
// in a window; the pose it would show is not its concern here.
//
// Each Tick(dt), per layer:
//   - the first tick enters the default state (OnStateEnter)
//   - the current state (and, during a transition, the next one) advances by
//     dt * animator speed * state speed (* its speed parameter) / state length in
//     normalised time; events whose time is passed fire (every loop for looping
//     states, once otherwise); OnStateUpdate runs
//   - a running transition that has lasted its duration completes: OnStateExit of the
//     old state; the next state becomes current
//   - otherwise the any-state transitions, then the current state's, are checked in
//     authored order; the first whose conditions hold (and whose exit time has been
//     reached, when it has one) starts, consuming the triggers it tested. A zero
//     duration switches at once (OnStateExit, then OnStateEnter); a longer one calls
//     OnStateEnter of the next state now and OnStateExit of the old one at its end.
//     One transition starts per layer per tick; transitions are not interrupted.
// Without a controller the animator is a plain parameter store (set values are kept).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimationEvent {
  std::string_view functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string_view stringParameter;
  AnimatorStateInfo state;
  int layerIndex = 0;
};

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator : public Component {
 public:
  static constexpr const char* ClassName = "Animator";

  Animator() = default;
  Animator(const Animator& other);

  static uint32_t StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // A registered controller (AnimatorController::Register) taken on Awake when no
  // controller has been set: how JSON scenes name theirs.
  std::string controllerName;

  template <class V>
  void Fields(V& v) {
    v("controller", controllerName);
    v("speed", speed);
    v("updateMode", updateMode);
  }

  // ---- parameters (by name or by StringToHash) ----
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(uint32_t hash, float value, std::string_view name = {});
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(uint32_t hash, int value, std::string_view name = {});
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(uint32_t hash, bool value, std::string_view name = {});
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(uint32_t hash, std::string_view name = {});
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(uint32_t hash, std::string_view name = {});
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(uint32_t hash) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(uint32_t hash) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(uint32_t hash) const;  // also reads whether a trigger is set
  bool HasParameter(uint32_t hash) const;

  // ---- layers and states ----
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;  // -1 when unknown
  std::string_view GetLayerName(int layerIndex) const;
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);  // clamped to 0..1
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;  // empty outside transitions
  bool IsInTransition(int layerIndex) const;
  // Jumps to a state now (OnStateExit of the old, OnStateEnter of the new).
  bool Play(std::string_view stateName, int layerIndex = 0, float normalizedTime = 0);

  // ---- hooks ----
  using EventHandler = std::function<void(const AnimationEvent&)>;
  // Called for every event naming `functionName`. An event nobody handles is logged once.
  void AddEventHandler(std::string functionName, EventHandler handler);
  // Behaviour instances on a layer's state (made from the controller's names, or added).
  void AddBehaviour(int layerIndex, std::string_view stateName, std::unique_ptr<StateMachineBehaviour> behaviour);
  template <class T>
  T* GetBehaviour() const;

  // Advances by dt seconds (the component's Update calls it with the frame time).
  void Tick(float dt);
  void Awake() override;
  void Update() override;

 private:
  struct ParamValue {
    uint32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRuntime {
    int current = -1;
    float time = 0;  // normalised
    int next = -1;
    float nextTime = 0;
    float transitionElapsed = 0;
    float transitionDuration = 0;
    float weight = 0;
    // The state whose transitions' conditions all failed at parameter version
    // quietVersion (0: none yet).
    int quietState = -1;
    uint64_t quietVersion = 0;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  };

  ParamValue* FindParam(uint32_t hash, AnimatorParameterType type, std::string_view name);
  // FindParam when the first parameter of the hash has another type, or none has it.
  [[gnu::cold, gnu::noinline]] ParamValue* UnmatchedParam(uint32_t hash, AnimatorParameterType type,
                                                          std::string_view name);
  const ParamValue* FindParamConst(uint32_t hash) const;
  void SetFlag(ParamValue* p, bool value);  // a bool or trigger
  bool HasWarned(uint32_t hash) const;
  void WarnOnce(uint32_t hash, const std::string& text);
  AnimatorStateInfo Info(int layer, int state, float time) const;
  float StateRate(const AnimatorStateDesc& s) const;
  void Advance(const AnimatorStateDesc& s, float& time, float dt) const;
  void FireEvents(int layer, int state, float from, float to);
  bool ConditionsHold(const AnimatorTransitionDesc& t) const;
  bool ExitTimeReached(const AnimatorTransitionDesc& t, const AnimatorStateDesc& s, float prev, float now) const;
  void StartTransition(int layer, const AnimatorTransitionDesc& t);
  void EnterState(int layer, int state);
  void ExitState(int layer, int state, float time);
  void BuildRuntime();
  bool ValidLayer(int layerIndex) const { return layerIndex >= 0 && layerIndex < layerCount(); }

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParamValue> params_;
  std::vector<LayerRuntime> layers_;
  std::vector<std::pair<std::string, EventHandler>> handlers_;
  std::vector<uint32_t> warned_;
  uint64_t serial_ = 0;       // bumped by SetController and Play: hooks may call them
  uint64_t paramsVersion_ = 1;  // bumped whenever a parameter's value changes
  uint64_t startSerial_ = 0;
  bool started_ = false;
};

template <class T>
T* Animator::GetBehaviour() const {
  for (const LayerRuntime& l : layers_)
    for (const auto& perState : l.behaviours)
      for (const auto& b : perState)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

// Makes Animator known to JSON scenes by its class name.
void RegisterAnimationComponents();

}  // namespace engine
