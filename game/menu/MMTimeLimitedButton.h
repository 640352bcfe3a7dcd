#pragma once
// A button that, inside its time window and after a quick run of taps, loads a fixed
// preset of progress (for showing the game at events) and reloads the menu.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace ug {

struct PDPack;

class MMTimeLimitedButton : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMTimeLimitedButton";
  int64_t StartTime = 0;  // engine seconds
  int64_t EndTime = 0;
  int32_t TapCountToUnlock = 5;
  int64_t lastTapTime = 0;
  int32_t tapCount = 0;
  engine::Button* theButton = nullptr;
  // Set when the preset has been loaded (the menu is then reloaded).
  bool presetLoaded = false;

  void Start() override;
  void OnClick();
  void LetsGo();
  // The preset, written into player data.
  static void ApplyPreset(PDPack& pd);
};

}  // namespace ug
