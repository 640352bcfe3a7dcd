#pragma once
// Shared enums of the UI transition toolkit and the visibility rule helper.
#include <cstdint>

namespace engine {
class GameObject;
}

namespace ug::VUI {

enum class VUTransitionType : int32_t { None = 0, In = 1, Target = 2, Out = 3 };
enum class VUTransitionLoopType : int32_t { None = 0, Clamp = 1, Repeat = 2, PingPong = 3 };
enum class VUVisibilityOnStartHide : int32_t {
  Default = 0,
  EnableGameObject = 1,
  DisableGameObject = 2,
  EnableCanvas = 3,
  DisableCanvas = 4,
};

struct VHelperFunction {
  // Activates or deactivates the object, or enables or disables its canvas; Default does nothing.
  static void SetVisibilityOnStartHide(engine::GameObject* object, VUVisibilityOnStartHide type);
};

}  // namespace ug::VUI
