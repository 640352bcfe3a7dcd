// Feeds arbitrary text to the settings file reader: it answers with a record (the
// defaults when the text is unusable) and never fails otherwise.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/player/GameSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ug::SettingParam p;
  if (ug::GameSettings::FromJson(text, p)) {
    // What reads must write and read back.
    ug::SettingParam again;
    if (!ug::GameSettings::FromJson(ug::GameSettings::ToJson(p), again)) __builtin_trap();
  }
  ug::GameSettings::IsVersionNewer("1.2.3", text);
  return 0;
}
