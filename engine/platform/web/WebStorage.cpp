#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

namespace engine::web {

void PersistStorage() {
  // Module.ugPersist is set by the page (web/page.js); without it (a bare module)
  // the files stay in memory only.
  MAIN_THREAD_EM_ASM({
    if (Module.ugPersist) Module.ugPersist();
  });
}

}  // namespace engine::web
