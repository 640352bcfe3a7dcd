#include "engine/core/Log.h"

int main() {
  engine::LogInfo("Ula's Grove: nothing to run yet");
  return 0;
}
