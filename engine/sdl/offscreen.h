#pragma once
// Drawing a world without a window: a software renderer on a surface in memory. Tests and tools
// use it to look at the pixels of a frame (the window's front end draws with the same code).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sdl/frame_drawer.h"
#include "engine/sdl/sdl_handles.h"

namespace engine {
class World;
}

namespace engine::sdl {

class OffscreenRenderer {
 public:
  // A width x height frame; fonts and images come from assetsDir. On failure returns null and
  // sets `error`.
  static std::unique_ptr<OffscreenRenderer> Create(const std::filesystem::path& assetsDir, int width, int height,
                                                   std::string& error);
  static std::unique_ptr<OffscreenRenderer> Create(std::shared_ptr<const Content> content, int width, int height,
                                                   std::string& error);
  ~OffscreenRenderer();

  // Draws the world; the frame (ARGB8888) stays valid until the next call.
  const SDL_Surface& Render(World& world);
  const SDL_Surface& frame() const { return *surface_; }
  bool SavePng(const std::filesystem::path& file) const;
  // A copy of the last frame that outlives the renderer.
  SurfacePtr CopyFrame() const;
  FrameDrawer& drawer() { return *drawer_; }

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  explicit OffscreenRenderer(Token) : libraries_(0) {}

 private:
  SdlLibraries libraries_;
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<FrameDrawer> drawer_;
};

// One frame of a world drawn offscreen; null (and `error` set) on failure.
SurfacePtr RenderWorldToSurface(World& world, int width, int height, std::string* error = nullptr);

}  // namespace engine::sdl
