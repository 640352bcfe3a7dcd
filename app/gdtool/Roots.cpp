// Root classes gdtool can pack. Modules with their own hashed object files add a
// line here (the save's PDPack is registered by the player data module).
#include "app/gdtool/Roots.h"

#include "game/localisation/GDString.h"
#include "game/player/PDPack.h"
#include "tools/RootRegistry.h"

namespace ug::gdtool {

void RegisterAllRoots() {
  tools::RegisterGameDataRoots();
  tools::RegisterRootType<PDPack>();       // the save, pddata.bin
  tools::RegisterRootType<GDStringPack>();  // language files
}

}  // namespace ug::gdtool
