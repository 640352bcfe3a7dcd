#pragma once
// Starts (with a fade) or stops the ambience or music track, then finishes.
#include "game/level/LE.h"

namespace ug {

class LE_Audio_Track : public LE {
 public:
  // Declared with the event; the fades themselves are the runner's AudioFadeMode.
  enum class FadeMode : int32_t { Nothing = 0, FadeDown = 1, FadeUp = 2, FadeDownThenUp = 3 };

  using LE::LE;
  void Running() override;
};

}  // namespace ug
