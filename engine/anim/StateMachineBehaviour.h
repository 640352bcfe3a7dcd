#pragma once
// Code attached to animator states: told when its state is entered, updated and left.
// Controllers name behaviours by class name; register each class once:
//   StateMachineBehaviour::Register<ScenicBehaviour2>("ScenicBehaviour2");
// Each Animator makes its own instances when its controller is set.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Animator;

// What an animator reports about one layer's state.
struct AnimatorStateInfo {
  const std::string* name = nullptr;  // the state's short name
  uint32_t shortNameHash = 0;
  uint32_t fullPathHash = 0;  // hash of "Layer.State"
  uint32_t tagHash = 0;
  float normalizedTime = 0;  // whole part counts completed loops
  float length = 0;          // seconds at speed 1
  float speed = 1;
  bool loop = false;

  bool IsName(std::string_view stateName) const;  // short name or "Layer.State"
  bool IsTag(std::string_view tag) const;
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) {
    (void)animator, (void)state, (void)layerIndex;
  }

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  // Null when no class of that name is registered.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view name);
};

}  // namespace engine
