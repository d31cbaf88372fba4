#pragma once
// Tests that draw through SDL's GPU renderers (Mesa's llvmpipe behind the offscreen video
// driver's EGL) call this first: Mesa's libraries stay loaded for the rest of the process, and
// what its driver keeps after the last context is gone is left out of the sanitizer's leak report.

namespace kavel_sdl_test {

void KeepGpuDriversLoaded();

}  // namespace kavel_sdl_test
