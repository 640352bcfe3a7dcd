#pragma once
// Clips the graphics below it to its rectangle (scroll views).
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectMask : public UIBehaviour {};

}  // namespace engine
