/*
 * Keeps one program-wide table of platform services, built on first use and returned by reference.
 */
#include "engine/platform/Platform.h"

namespace engine {

PlatformServices& Platform() {
  static PlatformServices services;
  return services;
}

}  // namespace engine
