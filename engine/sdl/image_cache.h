#pragma once
// Textures of the images in assets/images/NAME.png, loaded on first use and kept. An image that
// cannot be loaded is drawn as a magenta and black checker, and its name is logged once.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, std::filesystem::path imagesDir);

  // The texture of an image, or the placeholder when it is missing. Never null unless the
  // renderer cannot make textures at all.
  SDL_Texture* Get(const std::string& name);
  bool IsMissing(const std::string& name) const;
  SDL_Texture* placeholder() const { return placeholder_.get(); }

 private:
  SDL_Renderer* renderer_;
  std::filesystem::path dir_;
  TexturePtr placeholder_;
  std::unordered_map<std::string, TexturePtr> textures_;  // null: missing (already logged)
};

}  // namespace engine::sdl
