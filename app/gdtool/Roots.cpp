// Root classes gdtool can pack. Modules with their own hashed object files add a
// line here (the save's PDPack is registered by the player data module).
#include "app/gdtool/Roots.h"

#include "tools/RootRegistry.h"

namespace ug::gdtool {

void RegisterAllRoots() {
  tools::RegisterGameDataRoots();
}

}  // namespace ug::gdtool
