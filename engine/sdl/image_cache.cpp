#include "engine/sdl/image_cache.h"

#include <SDL_image.h>

#include <algorithm>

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

ImageCache::ImageCache(SDL_Renderer* renderer, std::shared_ptr<const Content> content)
    : renderer_(renderer), content_(std::move(content)), placeholder_(MakePlaceholder(renderer)) {}

SurfacePtr ImageCache::LoadSurface(const std::string& name, std::string& where) {
  const std::string file = "images/" + name + ".png";
  where = content_->Where(file);
  std::string bytes;
  if (!content_->Read(file, bytes)) {
    SDL_SetError("the file is missing or unreadable");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return SurfacePtr(rw ? IMG_Load_RW(rw, 1) : nullptr);
}

SDL_Texture* ImageCache::Get(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) {
    std::string where;
    SurfacePtr s = LoadSurface(name, where);
    TexturePtr t(s ? SDL_CreateTextureFromSurface(renderer_, s.get()) : nullptr);
    if (t) {
      SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    } else {
      Log::Errorf("image \"%s\" cannot be drawn (%s): %s", name.c_str(), where.c_str(), SDL_GetError());
    }
    it = textures_.emplace(name, Loaded{std::move(t), frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? it->second.texture.get() : placeholder_.get();
}

SDL_Texture* ImageCache::GetSized(const std::string& name, int width, int height, bool mirrored, bool* opaque) {
  if (opaque) *opaque = false;
  if (width <= 0 || height <= 0) return nullptr;
  std::string key = name + "|" + std::to_string(width) + "x" + std::to_string(height) + (mirrored ? "|m" : "");
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUsed = frame_;
    if (opaque) *opaque = it->second.opaque;
    return it->second.texture.get();
  }
  if (IsMissing(name)) return nullptr;
  auto src = surfaces_.find(name);
  if (src == surfaces_.end()) {
    std::string where;
    SurfacePtr loaded = LoadSurface(name, where);
    SurfacePtr argb(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!argb) return nullptr;
    src = surfaces_.emplace(name, std::move(argb)).first;
  }
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scaled) return nullptr;
  SDL_SetSurfaceBlendMode(src->second.get(), SDL_BLENDMODE_NONE);
  if (SDL_SoftStretchLinear(src->second.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
  if (mirrored) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(scaled->pixels) + y * scaled->pitch);
      std::reverse(row, row + width);
    }
  }
  TexturePtr t(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  SDL_Texture* raw = t.get();
  bool solid = true;
  for (int y = 0; y < height && solid; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(scaled->pixels) + y * scaled->pitch);
    for (int x = 0; x < width && solid; ++x) solid = (row[x] >> 24) == 0xFF;
  }
  sized_[key] = Sized{std::move(t), frame_, solid};
  if (opaque) *opaque = solid;
  return raw;
}

void ImageCache::EndFrame() {
  ++frame_;
  // Sizes change only when the window does or a sprite is resized; a copy left undrawn for a few
  // seconds is not coming back soon.
  if (frame_ % 60 != 0) return;
  for (auto it = sized_.begin(); it != sized_.end();)
    it = frame_ - it->second.lastUsed > 300 ? sized_.erase(it) : std::next(it);
}

size_t ImageCache::ReleaseUnused() {
  // Drawn in the last frame: stamped with the frame number before EndFrame counted on. Missing
  // images stay known as missing, so they are not logged again.
  auto unused = [this](uint64_t lastUsed) { return lastUsed + 1 < frame_; };
  size_t gone = std::erase_if(textures_, [&](const auto& e) { return e.second.texture && unused(e.second.lastUsed); });
  gone += std::erase_if(sized_, [&](const auto& e) { return unused(e.second.lastUsed); });
  surfaces_.clear();
  return gone;
}

bool ImageCache::IsMissing(const std::string& name) const {
  auto it = textures_.find(name);
  return it != textures_.end() && !it->second.texture;
}

}  // namespace engine::sdl
