/*
 * Keeps the leak checker quiet about the GL driver in AddressSanitizer builds, and compiles to
 * empty functions otherwise. The suppression list is matched against allocation stacks by library
 * name, which works only while those libraries are mapped, so PinGlDriver holds them in memory.
 */
#include "engine/render/GlDriverLeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC by defining __SANITIZE_ADDRESS__. The test is nested
// because a compiler without __has_feature could not parse it.
#define UG_HAS_LSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define UG_HAS_LSAN 1
#endif

#ifdef UG_HAS_LSAN
#include <dlfcn.h>
#include <link.h>
#include <sanitizer/lsan_interface.h>

#include <cstring>
#include <string>
#include <vector>

// Read by the leak checker at start-up: allocations made inside the GL driver's
// libraries are the driver's own.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL\n"
         "leak:libGLX\n"
         "leak:libGLdispatch\n"
         "leak:libGLESv2\n"
         "leak:libglapi\n"
         "leak:_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libdrm\n"
         "leak:libX11\n"
         "leak:libxcb\n"
         "leak:libwayland\n"
         "leak:libgbm\n";
}
#endif

namespace engine {

#ifdef UG_HAS_LSAN
namespace {
bool IsDriverLibrary(const char* path) {
  static const char* const kParts[] = {"libEGL",  "libGLX",     "libGLdispatch", "libGLESv2", "libglapi",
                                       "_dri.so", "libgallium", "libLLVM",       "libdrm",    "libgbm"};
  for (const char* part : kParts) {
    if (std::strstr(path, part)) {
      return true;
    }
  }
  return false;
}
}  // namespace

// Collects the names first and opens them after the walk, so the loader is not re-entered while it
// lists its modules. RTLD_NOLOAD means that nothing new gets loaded.
void PinGlDriver() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && IsDriverLibrary(info->dlpi_name)) {
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        }
        // Zero continues the walk; any other value would end it at this library.
        return 0;
      },
      &paths);
  for (const std::string& path : paths) {
    // Takes a reference that is never given back: the library stays mapped.
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

GlDriverLeakPause::GlDriverLeakPause() {
  // The checker counts disables per thread, so pauses may nest, and each must end on the thread
  // that began it.
  __lsan_disable();
}

GlDriverLeakPause::~GlDriverLeakPause() {
  __lsan_enable();
}
#else
void PinGlDriver() {}
GlDriverLeakPause::GlDriverLeakPause() = default;
GlDriverLeakPause::~GlDriverLeakPause() = default;
#endif

}  // namespace engine
