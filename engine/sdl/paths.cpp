/*
 * Copies the folder strings SDL allocates into paths, frees them with SDL_free and turns null into
 * an empty path.
 */
#include "engine/sdl/paths.h"

#include <SDL.h>

namespace engine::sdl {

std::filesystem::path BasePath() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

std::filesystem::path PrefPath() {
  char* p = SDL_GetPrefPath("Kavel", "kavel");
  if (!p) return {};
  std::filesystem::path out(p);
  SDL_free(p);
  return out;
}

}  // namespace engine::sdl
