#pragma once
// Drawing a world without a window: a software renderer on a surface in memory, or one of SDL's
// GPU renderers on a hidden window whose pixels are read back after each frame (on SDL's
// offscreen video driver, an EGL surface that Mesa draws). Tests and tools use it to look at the
// pixels of a frame (the window's front end draws with the same code).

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
  // The same through SDL's GPU renderer of this name ("opengl", "opengles2"); null and `error`
  // set when the video driver cannot make it.
  static std::unique_ptr<OffscreenRenderer> CreateGpu(const std::filesystem::path& assetsDir, int width, int height,
                                                      const std::string& driver, std::string& error);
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
  OffscreenRenderer(Token, Uint32 subsystems) : libraries_(subsystems) {}

 private:
  SdlLibraries libraries_;
  WindowPtr window_;  // a GPU renderer's
  SurfacePtr surface_;
  RendererPtr renderer_;
  std::unique_ptr<FrameDrawer> drawer_;
};

// One frame of a world drawn offscreen; null (and `error` set) on failure.
SurfacePtr RenderWorldToSurface(World& world, int width, int height, std::string* error = nullptr);

}  // namespace engine::sdl
