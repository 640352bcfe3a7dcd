/*
 * Runs a layered state machine described by a shared, read-only controller. SetController copies
 * the parameter defaults and builds the run-time state of each layer; callers then set parameters,
 * and Tick moves each layer's time on, fires events, calls state behaviours and takes transitions
 * whose conditions hold. Handlers and behaviours may call back into the animator, so SetController
 * and Play raise serial_, and the stepping code compares it after hooks to know when to stop.
 * paramsVersion_ rises when a parameter changes, which lets Tick skip conditions it has already
 * found false.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/FrameClock.h"

namespace engine {

namespace {
// Cap on how often one event fires in a single step. If a step covers 40 loops of a short state,
// an event fires 16 times and the rest are dropped, since the next step starts from the new time.
constexpr int kMaxEventLoopsPerTick = 16;

// A value's bits, so a NaN set again counts as unchanged (memcpy: the browser build's
// C++ library has no std::bit_cast).
uint32_t FloatBits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
}  // namespace

// The copy shares the controller but starts afresh: parameters are back at their defaults, and
// behaviours added with AddBehaviour are not carried over.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), updateMode(other.updateMode), controllerName(other.controllerName) {
  // Event handlers are not copied: they usually point into the source's own objects.
  SetController(other.controller_);
}

uint32_t Animator::StringToHash(std::string_view name) { return StringHash32(name); }

// Parameter values, layer states and behaviours are all discarded, even when the same controller
// is set again. Null leaves a plain parameter store with no layers.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // A Tick further up the stack may hold references into the layers cleared below; the new number
  // makes it return.
  ++serial_;
  ++paramsVersion_;
  started_ = false;
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  // Kept in the controller's order, since conditions and speedParameter index params_ directly.
  // While a controller is set, nothing else is added to the list.
  for (const AnimatorParameter& p : controller_->parameters) {
    ParamValue v;
    v.hash = p.hash;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  BuildRuntime();
}

// Each layer gets one behaviour list per state, indexed like the controller's states. The
// instances belong to this animator, so they can keep state of their own.
void Animator::BuildRuntime() {
  layers_.resize(controller_->layers.size());
  for (size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayerDesc& desc = controller_->layers[l];
    LayerRuntime& rt = layers_[l];
    // Layer 0 starts at full weight whatever its description says.
    rt.weight = l == 0 ? 1.0f : std::clamp(desc.defaultWeight, 0.0f, 1.0f);
    rt.behaviours.resize(desc.states.size());
    for (size_t s = 0; s < desc.states.size(); ++s) {
      for (const std::string& name : desc.states[s].behaviours) {
        auto b = StateMachineBehaviour::Create(name);
        if (!b) {
          LogWarning("State behaviour '" + name + "' is not registered");
          continue;
        }
        rt.behaviours[s].push_back(std::move(b));
      }
    }
  }
}

// ------------------------------------------------------------------ parameters

bool Animator::HasWarned(uint32_t hash) const {
  return std::find(warned_.begin(), warned_.end(), hash) != warned_.end();
}

// Keyed by hash for parameters and event names alike. The list is not cleared by SetController, so
// a warning given once stays silent under the next controller.
void Animator::WarnOnce(uint32_t hash, const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
  warned_.push_back(hash);
  LogWarning(text);
}

// Null means there is nothing to write, and the setters check for it. The pointer holds only until
// params_ next grows.
Animator::ParamValue* Animator::FindParam(uint32_t hash, AnimatorParameterType type, std::string_view name) {
  // Set every frame: the plain match is kept short, the rest is out of line.
  for (ParamValue& p : params_) {
    if (p.hash == hash) return p.type == type ? &p : UnmatchedParam(hash, type, name);
  }
  return UnmatchedParam(hash, type, name);
}

// Reached when the hash is absent or its type differs. With a controller both cases warn and give
// null; without one the entry is retyped or added.
Animator::ParamValue* Animator::UnmatchedParam(uint32_t hash, AnimatorParameterType type, std::string_view name) {
  for (ParamValue& p : params_) {
    if (p.hash != hash) continue;
    if (controller_) {
      if (!HasWarned(hash)) {
        WarnOnce(hash, "Parameter '" + (name.empty() ? std::to_string(hash) : std::string(name)) +
                           "' has another type in animator '" + this->name() + "'");
      }
      return nullptr;
    }
    p.type = type;  // a plain parameter store takes whatever it is given
    return &p;
  }
  if (controller_) {
    // The message is only put together the first time (a parameter set every frame).
    if (!HasWarned(hash)) {
      WarnOnce(hash, "Parameter '" + (name.empty() ? std::to_string(hash) : std::string(name)) +
                         "' does not exist in animator '" + this->name() + "'");
    }
    return nullptr;
  }
  ParamValue v;
  v.hash = hash;
  v.type = type;
  params_.push_back(v);
  return &params_.back();
}

const Animator::ParamValue* Animator::FindParamConst(uint32_t hash) const {
  for (const ParamValue& p : params_) {
    if (p.hash == hash) return &p;
  }
  return nullptr;
}

// Bools and triggers share the `b` field. The version moves only on a real change, so setting the
// same value every frame does not undo Tick's shortcut.
void Animator::SetFlag(ParamValue* p, bool value) {
  if (p && p->b != value) {
    p->b = value;
    ++paramsVersion_;
  }
}

void Animator::SetFloat(uint32_t hash, float value, std::string_view name) {
  ParamValue* p = FindParam(hash, AnimatorParameterType::Float, name);
  // Compared as bits: NaN differs from itself, so a plain comparison would raise the version on
  // each call.
  if (p && FloatBits(p->f) != FloatBits(value)) {
    p->f = value;
    ++paramsVersion_;
  }
}
void Animator::SetInteger(uint32_t hash, int value, std::string_view name) {
  ParamValue* p = FindParam(hash, AnimatorParameterType::Int, name);
  if (p && p->i != value) {
    p->i = value;
    ++paramsVersion_;
  }
}
void Animator::SetBool(uint32_t hash, bool value, std::string_view name) {
  SetFlag(FindParam(hash, AnimatorParameterType::Bool, name), value);
}
// The flag stays up until a transition that tests it starts, or ResetTrigger lowers it.
void Animator::SetTrigger(uint32_t hash, std::string_view name) {
  SetFlag(FindParam(hash, AnimatorParameterType::Trigger, name), true);
}
void Animator::ResetTrigger(uint32_t hash, std::string_view name) {
  SetFlag(FindParam(hash, AnimatorParameterType::Trigger, name), false);
}
// The getters neither check the type nor warn. Asking for an Int parameter here reads its separate
// float field, not the integer converted.
float Animator::GetFloat(uint32_t hash) const {
  const ParamValue* p = FindParamConst(hash);
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(uint32_t hash) const {
  const ParamValue* p = FindParamConst(hash);
  return p ? p->i : 0;
}
bool Animator::GetBool(uint32_t hash) const {
  const ParamValue* p = FindParamConst(hash);
  return p ? p->b : false;
}
bool Animator::HasParameter(uint32_t hash) const { return FindParamConst(hash) != nullptr; }

// ------------------------------------------------------------------ layers

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    if (controller_->layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

// The view points into the controller's own string, so it must not outlive the controller.
std::string_view Animator::GetLayerName(int layerIndex) const {
  return ValidLayer(layerIndex) ? std::string_view(controller_->layers[layerIndex].name) : std::string_view();
}

float Animator::GetLayerWeight(int layerIndex) const { return ValidLayer(layerIndex) ? layers_[layerIndex].weight : 0; }

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (!ValidLayer(layerIndex)) return;
  // NaN is tested first because std::clamp would let it through.
  layers_[layerIndex].weight = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

// Only a negative state is checked; callers must keep it below the layer's state count. `name`
// points into the controller.
AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
  AnimatorStateInfo info;
  if (!ValidLayer(layer) || state < 0) return info;
  const AnimatorStateDesc& s = controller_->layers[layer].states[state];
  info.name = &s.name;
  info.shortNameHash = s.nameHash;
  info.fullPathHash = s.fullPathHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = time;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex)) return {};
  const LayerRuntime& l = layers_[layerIndex];
  // Play sets current to -1 while it calls exit hooks; a query made then reports the default
  // state.
  int state = l.current >= 0 ? l.current : controller_->layers[layerIndex].defaultState;
  return Info(layerIndex, state, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
  if (!ValidLayer(layerIndex)) return {};
  const LayerRuntime& l = layers_[layerIndex];
  return l.next >= 0 ? Info(layerIndex, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const { return ValidLayer(layerIndex) && layers_[layerIndex].next >= 0; }

// `normalizedTime` is in state lengths, so 0.5 starts halfway. Playing the state that is already
// current exits and enters it again, and a transition under way is dropped.
bool Animator::Play(std::string_view stateName, int layerIndex, float normalizedTime) {
  if (!ValidLayer(layerIndex)) return false;
  int state = controller_->layers[layerIndex].FindState(stateName);
  if (state < 0) {
    LogWarning("Animator '" + name() + "' has no state '" + std::string(stateName) + "'");
    return false;
  }
  // Raised before any hook runs, so a Tick or FireEvents that led here stops instead of going on
  // with the old state.
  ++serial_;
  if (!started_) {
    // Entering the other layers' defaults first keeps every layer's hooks in step.
    started_ = true;
    for (int l = 0; l < layerCount(); ++l) {
      if (l == layerIndex) continue;
      layers_[l].current = controller_->layers[l].defaultState;
      EnterState(l, layers_[l].current);
    }
  } else {
    LayerRuntime& l = layers_[layerIndex];
    int old = l.current;
    float oldTime = l.time;
    int pending = l.next;
    // Cleared before the hooks, so IsInTransition is already false in them. The incoming state was
    // entered when its transition started, so it needs its exit call too.
    l.current = -1;
    l.next = -1;
    if (pending >= 0) ExitState(layerIndex, pending, l.nextTime);
    if (old >= 0) ExitState(layerIndex, old, oldTime);
  }
  LayerRuntime& l = layers_[layerIndex];
  l.current = state;
  l.time = normalizedTime;
  l.next = -1;
  // Comes after the fields are set, because EnterState reads the start time from the layer.
  EnterState(layerIndex, state);
  return true;
}

// ------------------------------------------------------------------ hooks

void Animator::AddEventHandler(std::string functionName, EventHandler handler) {
  // Several handlers may share a name; they run in the order they were added.
  handlers_.emplace_back(std::move(functionName), std::move(handler));
}

// Takes ownership; with an unknown layer or state the behaviour is destroyed on return. A kept one
// lasts until the next SetController. It gets no enter call for a state already running.
void Animator::AddBehaviour(int layerIndex, std::string_view stateName, std::unique_ptr<StateMachineBehaviour> b) {
  if (!ValidLayer(layerIndex) || !b) return;
  int state = controller_->layers[layerIndex].FindState(stateName);
  if (state < 0) {
    LogWarning("Animator '" + name() + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  layers_[layerIndex].behaviours[state].push_back(std::move(b));
}

void Animator::EnterState(int layer, int state) {
  AnimatorStateInfo info = Info(layer, state, layers_[layer].time);
  // During a timed transition the layer's `time` still belongs to the outgoing state, so the
  // incoming one reports nextTime.
  if (layers_[layer].next == state) info.normalizedTime = layers_[layer].nextTime;
  auto& list = layers_[layer].behaviours[state];
  // Walked by index, since a hook may append to this list through AddBehaviour and that would
  // invalidate iterators.
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateEnter(*this, info, layer);
}

// The time is passed in because callers have usually overwritten the layer's own time with the new
// state's by now.
void Animator::ExitState(int layer, int state, float time) {
  AnimatorStateInfo info = Info(layer, state, time);
  auto& list = layers_[layer].behaviours[state];
  for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateExit(*this, info, layer);
}

// ------------------------------------------------------------------ stepping

float Animator::StateRate(const AnimatorStateDesc& s) const {
  // The factors multiply: speed 2, state speed 0.5 and a parameter of 3 give 3. A negative rate
  // runs time backwards, and FireEvents then fires nothing.
  float rate = speed * s.speed;
  if (s.speedParameter >= 0) rate *= params_[s.speedParameter].f;
  return rate;
}

void Animator::FireEvents(int layer, int state, float from, float to) {
  // Written as a negation so that a NaN time also returns.
  if (!(to > from)) return;
  const AnimatorStateDesc& s = controller_->layers[layer].states[state];
  const uint64_t serial = serial_;
  for (const AnimationEventDesc& e : s.events) {
    int fired = 0;
    // An event fires as the time passes it, (from, to], or at the very start of the
    // state for an event at 0.
    float k = s.loop ? std::max(0.0f, std::floor(from - e.time)) : 0.0f;
    // k counts whole loops. For a looping state going from 0.9 to 2.3 with an event at 0.25, k = 0
    // gives 0.25, already passed; 1.25 and 2.25 fire; 3.25 ends the walk.
    for (; fired < kMaxEventLoopsPerTick; k += 1.0f) {
      float at = e.time + k;
      if (at > to) break;
      if ((from < at) || (at == 0 && from == 0)) {
        AnimationEvent ev;
        ev.functionName = e.functionName;
        ev.intParameter = e.intParameter;
        ev.floatParameter = e.floatParameter;
        ev.stringParameter = e.stringParameter;
        ev.state = Info(layer, state, at);
        ev.layerIndex = layer;
        bool handled = false;
        for (size_t h = 0; h < handlers_.size(); ++h) {
          if (handlers_[h].first != e.functionName) continue;
          handled = true;
          // Called through a copy: a handler that adds another may reallocate handlers_ and
          // destroy the function being run.
          EventHandler copy = handlers_[h].second;
          copy(ev);
          if (serial != serial_) return;  // the handler replaced the controller or jumped
        }
        if (!handled)
          WarnOnce(StringHash32(e.functionName),
                   "AnimationEvent '" + e.functionName + "' on state '" + s.name + "' has no receiver");
        ++fired;
      }
      if (!s.loop) break;
    }
  }
}

// Time is counted in state lengths: 0.1 s at rate 2 in a state 0.5 s long adds 0.4. It is not
// wrapped for loops, so 2.25 is a quarter into the third; FireEvents and ExitTimeReached depend on
// that.
void Animator::Advance(const AnimatorStateDesc& s, float& time, float dt) const {
  if (s.length <= 0) {
    // A state without length cannot be divided by; it counts as played through once from the first
    // step that takes any time.
    if (dt > 0) time = std::max(time, 1.0f);
    return;
  }
  time += dt * StateRate(s) / s.length;
}

// All conditions must hold, so an empty list holds and leaves the decision to the exit time.
bool Animator::ConditionsHold(const AnimatorTransitionDesc& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& p = params_[c.parameter];
    bool isInt = p.type == AnimatorParameterType::Int;
    float v = isInt ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      // Integers compare with the threshold truncated: 2.9 matches 2.
      case AnimatorConditionMode::Equals: ok = isInt ? p.i == static_cast<int>(c.threshold) : v == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = isInt ? p.i != static_cast<int>(c.threshold) : v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const AnimatorTransitionDesc& t, const AnimatorStateDesc& s, float prev,
                               float now) const {
  // Past this threshold the exit stays open. Below 1 in a loop it opens only in the step that
  // crosses it: with exitTime 0.75, going from 1.7 to 1.8 crosses, from 1.8 to 1.9 does not.
  if (!s.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
  // A looping state offers the exit once per loop, as its time passes the fraction.
  return std::floor(prev - t.exitTime) < std::floor(now - t.exitTime);
}

void Animator::StartTransition(int layer, const AnimatorTransitionDesc& t) {
  // Triggers are used up before any hook runs, so one set again by a hook survives. Layers stepped
  // later in the same Tick already see them lowered.
  for (const AnimatorCondition& c : t.conditions) {
    ParamValue& p = params_[c.parameter];
    if (p.type == AnimatorParameterType::Trigger) SetFlag(&p, false);
  }
  LayerRuntime& l = layers_[layer];
  // An instant change swaps the state first, so both hooks see the new one as current.
  if (t.duration <= 0) {
    int old = l.current;
    float oldTime = l.time;
    l.current = t.to;
    l.time = t.offset;
    ExitState(layer, old, oldTime);
    // If the exit hook jumped or replaced the controller, t.to no longer applies and `t` itself
    // may be gone.
    if (serial_ != startSerial_) return;
    EnterState(layer, t.to);
    return;
  }
  // current stays as it is until Tick has counted the duration out. `next` must be set before
  // EnterState, which uses it to pick the right time.
  l.next = t.to;
  l.nextTime = t.offset;
  l.transitionElapsed = 0;
  l.transitionDuration = t.duration;
  EnterState(layer, t.to);
}

// `dt` is in seconds. With 0 no time moves and no event fires, yet conditions are still tested and
// transitions can start.
void Animator::Tick(float dt) {
  if (!controller_) return;
  startSerial_ = serial_;
  // The first step enters the default states and then goes on to advance them by the same dt.
  if (!started_) {
    started_ = true;
    for (int l = 0; l < layerCount(); ++l) {
      layers_[l].current = controller_->layers[l].defaultState;
      layers_[l].time = 0;
      EnterState(l, layers_[l].current);
      if (serial_ != startSerial_) return;
    }
  }
  // Hooks (events, behaviours, state changes) may replace the controller or jump: every
  // one is followed by a look at the serial, so the layer and state references below
  // are only used while they still stand.
  const int count = layerCount();
  for (int li = 0; li < count; ++li) {
    const uint64_t serial = serial_;
    const AnimatorLayerDesc& desc = controller_->layers[li];
    LayerRuntime& l = layers_[li];
    const int cur = l.current;
    const AnimatorStateDesc& state = desc.states[cur];
    const float prev = l.time;
    float now = prev;
    Advance(state, now, dt);
    // Stored before the hooks run, so a query from inside them sees this step's time.
    l.time = now;
    if (!state.events.empty()) {
      FireEvents(li, cur, prev, now);
      if (serial != serial_) return;
    }
    if (auto& list = l.behaviours[cur]; !list.empty()) {
      AnimatorStateInfo info = Info(li, cur, now);
      for (size_t i = 0; i < list.size(); ++i) list[i]->OnStateUpdate(*this, info, li);
      if (serial != serial_) return;
    }
    // While a transition runs, both states advance and fire events, but only the outgoing one gets
    // OnStateUpdate. No other transition is considered until it ends.
    if (l.next >= 0) {
      const int next = l.next;
      const AnimatorStateDesc& nextState = desc.states[next];
      const float nprev = l.nextTime;
      float nnow = nprev;
      Advance(nextState, nnow, dt);
      l.nextTime = nnow;
      if (!nextState.events.empty()) {
        FireEvents(li, next, nprev, nnow);
        if (serial != serial_) return;
      }
      // Counted in plain dt, not scaled by speed, and from the step after the start: a duration of
      // 0.25 at 0.1 per step ends on the third.
      l.transitionElapsed += dt;
      if (l.transitionElapsed >= l.transitionDuration) {
        int old = l.current;
        float oldTime = l.time;
        // The incoming state keeps the time it reached and gets no second enter call.
        l.current = l.next;
        l.time = l.nextTime;
        l.next = -1;
        ExitState(li, old, oldTime);
        if (serial != serial_) return;
      }
      continue;
    }
    // The conditions read only the parameters: when none held in this state and no
    // parameter changed since, none holds now and the exit times do not matter.
    if (l.quietState == cur && l.quietVersion == paramsVersion_) continue;
    const AnimatorTransitionDesc* chosen = nullptr;
    // Set even when the exit time holds a transition back: that one must be looked at again each
    // step, so the state may not be marked quiet.
    bool anyHeld = false;
    // Transitions from any state come before the state's own, and within each list the first match
    // wins.
    for (const AnimatorTransitionDesc& t : desc.anyStateTransitions) {
      if (!t.canTransitionToSelf && t.to == cur) continue;
      if (!ConditionsHold(t)) continue;
      anyHeld = true;
      if (t.hasExitTime && !ExitTimeReached(t, state, prev, now)) continue;
      chosen = &t;
      break;
    }
    if (!chosen) {
      for (const AnimatorTransitionDesc& t : desc.stateTransitions[cur]) {
        if (!ConditionsHold(t)) continue;
        anyHeld = true;
        if (t.hasExitTime && !ExitTimeReached(t, state, prev, now)) continue;
        chosen = &t;
        break;
      }
    }
    if (chosen) {
      // At most one transition starts per layer in a Tick.
      StartTransition(li, *chosen);
      if (serial != serial_) return;
    } else if (!anyHeld) {
      // Stored with the state as well as the version, since another state has other conditions.
      l.quietState = cur;
      l.quietVersion = paramsVersion_;
    }
  }
}

void Animator::Awake() {
  // A controller already set, by a caller or by copying, wins over the name.
  if (controller_ || controllerName.empty()) return;
  auto c = AnimatorController::Find(controllerName);
  if (!c) {
    LogWarning("Animator controller '" + controllerName + "' of '" + name() + "' is not loaded");
    return;
  }
  SetController(std::move(c));
}

void RegisterAnimationComponents() { ComponentRegistry::Register<Animator>(); }

void Animator::Update() {
  Tick(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace engine
