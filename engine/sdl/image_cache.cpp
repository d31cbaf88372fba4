#include "engine/sdl/image_cache.h"

#include <SDL_image.h>

#include "engine/log.h"

namespace engine::sdl {

namespace {

// 8x8 cells, magenta and black, scaled without smoothing so the squares stay sharp.
TexturePtr MakePlaceholder(SDL_Renderer* renderer) {
  constexpr int kCells = 8;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kCells, kCells, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!s) return nullptr;
  for (int y = 0; y < kCells; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kCells; ++x) row[x] = ((x + y) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
  }
  TexturePtr t(SDL_CreateTextureFromSurface(renderer, s.get()));
  if (t) {
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  }
  return t;
}

}  // namespace

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path imagesDir)
    : renderer_(renderer), dir_(std::move(imagesDir)), placeholder_(MakePlaceholder(renderer)) {}

SDL_Texture* ImageCache::Get(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    auto file = dir_ / (name + ".png");
    TexturePtr t(IMG_LoadTexture(renderer_, file.string().c_str()));
    if (t) {
      SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    } else {
      Log::Errorf("image \"%s\" cannot be drawn (%s): %s", name.c_str(), file.string().c_str(), IMG_GetError());
    }
    it = textures_.emplace(name, std::move(t)).first;
  }
  return it->second ? it->second.get() : placeholder_.get();
}

bool ImageCache::IsMissing(const std::string& name) const {
  auto it = textures_.find(name);
  return it != textures_.end() && !it->second;
}

}  // namespace engine::sdl
