// Root classes gdtool can pack (dump reads any file without them). A module with
// its own hashed object files adds its root here with RegisterRootType<T>().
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
