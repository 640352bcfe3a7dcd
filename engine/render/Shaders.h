#pragma once
// GLSL ES 3.00 sources of the built-in shader kinds.
#include "engine/render/Shader.h"

namespace engine::Shaders {

const char* MeshVertex();
// The vertex stage of a kind: MeshVertex, or a camera-facing one for billboards.
const char* Vertex(ShaderKind kind);
const char* Fragment(ShaderKind kind);
const char* UIVertex();
const char* UIFragment();

}  // namespace engine::Shaders
