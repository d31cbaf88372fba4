#pragma once
// Textures of the images in the content's images/NAME.png, loaded on first use and kept. An
// image that cannot be loaded is drawn as a magenta and black checker, and its name is logged
// once.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/content.h"
#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

class ImageCache {
 public:
  ImageCache(SDL_Renderer* renderer, std::shared_ptr<const Content> content);

  // The texture of an image, or the placeholder when it is missing. Never null unless the
  // renderer cannot make textures at all.
  SDL_Texture* Get(const std::string& name);
  bool IsMissing(const std::string& name) const;
  // For the software renderer, whose scaled and mirrored copies are slow: the image already at
  // this pixel size (and mirrored if asked), made once and kept while it is drawn. Null when the
  // image is missing or the size is empty.
  // `opaque`, when given, tells whether every pixel of the copy is opaque (then copying it without
  // blending gives the same pixels, faster).
  SDL_Texture* GetSized(const std::string& name, int width, int height, bool mirrored, bool* opaque = nullptr);
  // Forgets sized copies that were not drawn for a while (call once a frame).
  void EndFrame();
  // A low-memory warning: lets go of every image not drawn in the last frame (they load again
  // when next drawn); returns how many textures and copies went.
  size_t ReleaseUnused();
  // Textures and sized copies held now.
  size_t cachedImages() const { return textures_.size() + sized_.size(); }
  SDL_Texture* placeholder() const { return placeholder_.get(); }

 private:
  SDL_Renderer* renderer_;
  SurfacePtr LoadSurface(const std::string& name, std::string& where);

  std::shared_ptr<const Content> content_;
  TexturePtr placeholder_;
  struct Loaded {
    TexturePtr texture;  // null: missing (already logged)
    uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Loaded> textures_;
  struct Sized {
    TexturePtr texture;
    uint64_t lastUsed = 0;
    bool opaque = false;
  };
  std::unordered_map<std::string, SurfacePtr> surfaces_;  // sources of sized copies
  std::unordered_map<std::string, Sized> sized_;
  uint64_t frame_ = 0;
};

}  // namespace engine::sdl
