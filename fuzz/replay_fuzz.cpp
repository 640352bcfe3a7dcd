// Feeds arbitrary text to the replay file reader: it reads a replay or says which line
// is at fault, and what it reads writes back to the same replay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/core/LevelReplay.h"
#include "game/hud/HUD_Buttons.h"

// The button names belong to the level's screens, which this target does not link;
// any word is a button here, so the whole grammar of the press command is fuzzed.
bool ug::HUD_Buttons::IsKnown(const std::string& name) { return !name.empty(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto replay = ug::LevelReplay::FromText(text, &error);
  if (!replay) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto again = ug::LevelReplay::FromText(replay->ToText(), &error);
  if (!again || !(*again == *replay)) __builtin_trap();
  return 0;
}
