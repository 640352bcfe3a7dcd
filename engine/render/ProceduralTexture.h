#pragma once
// Textures computed on the CPU once, so shaders sample instead of evaluating
// noise per pixel (the software renderer is fill-bound).
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace engine::ProceduralTexture {

// Bark: rgb is the bark colour with grooves running along v; alpha is a crack mask
// (1 on crack lines) that the bark shader opens up with "_Damage". Tiles in u.
std::shared_ptr<Texture2D> Bark(int width = 256, int height = 512, uint32_t seed = 7);

}  // namespace engine::ProceduralTexture
