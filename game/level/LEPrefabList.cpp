// Every family of level objects registers its prefab builders here: one declaration
// and one call per family.
#include "game/level/LEPrefabs.h"

namespace ug {

void RegisterAvatarPrefabs();
void RegisterCreaturePrefabs();

void RegisterLevelPrefabs() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAvatarPrefabs();
  RegisterCreaturePrefabs();
}

}  // namespace ug
