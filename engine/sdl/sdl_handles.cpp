#include "engine/sdl/sdl_handles.h"

#include <SDL_image.h>

namespace engine::sdl {

SdlLibraries::SdlLibraries(Uint32 subsystems) : subsystems_(subsystems) {
  if (SDL_InitSubSystem(subsystems_) != 0) {
    error_ = std::string("SDL could not start: ") + SDL_GetError();
    return;
  }
  sdl_ = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error_ = std::string("SDL_image has no PNG support: ") + IMG_GetError();
    return;
  }
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  ok_ = true;
}

SdlLibraries::~SdlLibraries() {
  if (ttf_) TTF_Quit();
  // IMG_Quit is left out on purpose: SDL_image does not count its users, and another guard may
  // still be loading images.
  if (sdl_) SDL_QuitSubSystem(subsystems_);
}

}  // namespace engine::sdl
