// Every family of level objects registers its prefab builders here: one declaration
// and one call per family.
#include "game/level/LEPrefabs.h"

namespace ug {

void RegisterAvatarPrefabs();
void RegisterCreaturePrefabs();
void RegisterCombatPrefabs();  // towers and bullets
void RegisterPoolPrefabs();  // floating texts; the pool and wave progress display of every level scene

void RegisterLevelPrefabs() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAvatarPrefabs();
  RegisterCreaturePrefabs();
  RegisterCombatPrefabs();
  RegisterPoolPrefabs();
}

}  // namespace ug
