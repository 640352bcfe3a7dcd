// Every family of level objects registers its prefab builders here: one declaration
// and one call per family.
#include "game/level/LEPrefabs.h"

namespace ug {

void RegisterAvatarPrefabs();

void RegisterLevelPrefabs() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAvatarPrefabs();
}

}  // namespace ug
