#pragma once
// Vector, quaternion and scalar helpers on glm, with one fixed definition of each
// rounding and clamping rule so every run computes the same floats.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

}  // namespace engine
