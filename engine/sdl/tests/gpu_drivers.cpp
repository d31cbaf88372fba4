#include "engine/sdl/tests/gpu_drivers.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

// LeakSanitizer's list of what not to report, read when the process ends: what Mesa's GL driver
// and its compiler keep after the last context is gone is theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libLLVM\n"
         "leak:libglapi.so\n";
}

namespace kavel_sdl_test {

void KeepGpuDriversLoaded() {
  static const bool kept = [] {
    // Loaded for good (RTLD_NODELETE) before SDL loads them, so that closing them at the end of a
    // test leaves them mapped and the end-of-process leak report can still name them.
    void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    if (!egl) return false;
    link_map* map = nullptr;
    if (dlinfo(egl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name) {
      std::string dir = map->l_name;
      dir.erase(dir.rfind('/') + 1);
      dlopen((dir + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    }
    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    return true;
  }();
  (void)kept;
}

}  // namespace kavel_sdl_test
