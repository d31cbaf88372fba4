#pragma once
// Owning handles for SDL objects: each one is a unique_ptr whose deleter calls the matching
// SDL destroy function, so an object is freed exactly once on every path.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace engine::sdl {

struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
  void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// Keeps SDL (the given subsystems), SDL_image and SDL_ttf initialised for as long as it
// lives. SDL counts these calls, so several guards may be alive at once.
class SdlLibraries {
 public:
  // Initialises the libraries; on failure `ok()` is false and `error()` says why.
  explicit SdlLibraries(Uint32 subsystems);
  ~SdlLibraries();
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Uint32 subsystems_ = 0;
  bool sdl_ = false, ttf_ = false, ok_ = false;
  std::string error_;
};

}  // namespace engine::sdl
