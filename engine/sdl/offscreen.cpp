/*
 * Draws a world into an ARGB8888 surface in memory, by one of two routes. The software renderer
 * draws straight into that surface, while a GPU renderer draws on a hidden window and its pixels
 * are then copied across. Whether window_ is set tells the two apart at each frame. The factories
 * hand out an object only once its libraries, renderer and drawer all exist, so the other methods
 * use them unchecked.
 */
#include "engine/sdl/offscreen.h"

#include <SDL_image.h>

#include "engine/world.h"

namespace engine::sdl {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(const std::filesystem::path& assetsDir, int width,
                                                             int height, std::string& error) {
  auto content = Content::Open(assetsDir, &error);
  return content ? Create(std::move(content), width, height, error) : nullptr;
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::shared_ptr<const Content> content, int width,
                                                             int height, std::string& error) {
  // No SDL subsystem is asked for: a software renderer on a surface needs no video driver.
  // SDL_image and SDL_ttf are still started.
  auto r = std::make_unique<OffscreenRenderer>(Token{}, 0);
  if (!r->libraries_.ok()) {
    error = r->libraries_.error();
    return nullptr;
  }
  r->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (r->surface_) r->renderer_.reset(SDL_CreateSoftwareRenderer(r->surface_.get()));
  // Also catches a failed surface, since renderer_ then stays null.
  if (!r->renderer_) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    return nullptr;
  }
  r->drawer_ = FrameDrawer::Create(r->renderer_.get(), std::move(content), error);
  if (!r->drawer_) return nullptr;
  return r;
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::CreateGpu(const std::filesystem::path& assetsDir, int width,
                                                                int height, const std::string& driver,
                                                                std::string& error) {
  auto content = Content::Open(assetsDir, &error);
  if (!content) return nullptr;
  auto r = std::make_unique<OffscreenRenderer>(Token{}, SDL_INIT_VIDEO);
  if (!r->libraries_.ok()) {
    error = r->libraries_.error();
    return nullptr;
  }
  // SDL_CreateRenderer takes a driver's index, not its name, and -1 would let SDL choose one
  // itself, so an unmatched name must stop here.
  int index = -1;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && driver == info.name) index = i;
  }
  if (index < 0) {
    error = "SDL has no renderer \"" + driver + "\"";
    return nullptr;
  }
  r->window_.reset(SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL));
  if (r->window_) r->renderer_.reset(SDL_CreateRenderer(r->window_.get(), index, SDL_RENDERER_ACCELERATED));
  // Render copies the whole output into a surface of width x height, so an output of another size
  // is refused: 1280x720 asked for must give exactly 1280x720.
  int w = 0, h = 0;
  if (r->renderer_) SDL_GetRendererOutputSize(r->renderer_.get(), &w, &h);
  if (!r->renderer_ || w != width || h != height) {
    error = "cannot make the " + driver + " renderer: " + SDL_GetError();
    return nullptr;
  }
  r->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!r->surface_) {
    error = SDL_GetError();
    return nullptr;
  }
  r->drawer_ = FrameDrawer::Create(r->renderer_.get(), std::move(content), error);
  if (!r->drawer_) return nullptr;
  return r;
}

// The drawer works through the renderer, and the renderer draws on the window or surface, so users
// go before what they use. libraries_ is destroyed after this body, when no SDL object is left.
OffscreenRenderer::~OffscreenRenderer() {
  drawer_.reset();
  renderer_.reset();
  window_.reset();
  surface_.reset();
}

const SDL_Surface& OffscreenRenderer::Render(World& world) {
  drawer_->Draw(world);
  // SDL batches draw commands; without the flush the software surface could still lack part of the
  // frame.
  SDL_RenderFlush(renderer_.get());
  if (window_) {
    // Read back before presenting: what the frame drew, not what the display shows.
    SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch);
    SDL_RenderPresent(renderer_.get());
  }
  return *surface_;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
  return IMG_SavePNG(surface_.get(), file.string().c_str()) == 0;
}

SurfacePtr OffscreenRenderer::CopyFrame() const { return SurfacePtr(SDL_DuplicateSurface(surface_.get())); }

SurfacePtr RenderWorldToSurface(World& world, int width, int height, std::string* error) {
  std::string why;
  auto r = OffscreenRenderer::Create(world.sharedContent(), width, height, why);
  if (!r) {
    if (error) *error = why;
    return nullptr;
  }
  r->Render(world);
  // The renderer and its surface end with this function, so the caller gets a duplicate.
  return r->CopyFrame();
}

}  // namespace engine::sdl
