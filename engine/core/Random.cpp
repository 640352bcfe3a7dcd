/*
 * Holds the one Pcg32 behind Random, built on first use.
 */
#include "engine/core/Random.h"

namespace engine {

Pcg32& Random::Generator() {
  static Pcg32 generator;
  return generator;
}

}  // namespace engine
