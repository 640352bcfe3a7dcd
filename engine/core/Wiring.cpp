#include "engine/core/Wiring.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void WiringMistake(const char* what, const char* file, int line) {
  const std::string text = std::string("Wiring mistake: ") + what + " (" + file + ":" + std::to_string(line) + ")";
  LogError(text);
  if (WiringChecked()) {
    // The log may be quiet or buffered; the reason must reach the terminal.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
  }
}

}  // namespace engine
