// The town walk drawn by a GPU renderer (SDL's "opengl" or "opengles2", chosen with
// SDL_RENDER_DRIVER), beside a reference that clears and copies one full-screen texture a frame:
// milliseconds a presented frame, in the same run. Run it under a display (Xvfb with Mesa's
// llvmpipe here; bench/gpu/run.sh does that, and counts the GL calls of each frame with apitrace).
//
//   gpu_bench town|reference FRAMES [WARM]    prints "RENDERER MS_PER_FRAME"
//
// The town is the save at quest 5, Kavel walking back and forth as in bench/town.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "bench/frame_budget.h"
#include "core/GameManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double MsPerFrame(std::chrono::steady_clock::duration spent, int frames) {
  return std::chrono::duration<double, std::milli>(spent).count() / frames;
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  return info.name ? info.name : "?";
}

// Kavel walks one way for ten seconds, then the other, so the camera and the street move.
int Town(int frames, int warm) {
  engine::ComponentRegistry registry;
  auto world = bench::OpenScene(registry, "GamePlay", [](engine::Store& s) {
    s.SetInt(SavedState::kCurrentQuestIndex, 5);
    s.SetInt(SavedState::kFirstDialogue, 1);
    s.SetInt(SavedState::kIsFirstTime, 1);
  });
  if (!world) return 1;
  engine::sdl::SdlPlatform::Options options;
  options.width = kWidth;
  options.height = kHeight;
  options.sound = false;
  options.fps = 1000;
  auto platform = engine::sdl::SdlPlatform::Create(*world, options);
  if (!platform) return 1;
  bool left = false;
  std::chrono::steady_clock::duration spent{};
  std::vector<engine::InputEvent> events;
  for (int i = 0; i < warm + frames; ++i) {
    if (i % 600 == 0)
      if (auto* gm = GameManager::Instance) {
        left ? gm->StopMovingLeft() : gm->StopMovingRight();
        left = !left;
        left ? gm->MoveLeft() : gm->MoveRight();
      }
    events.clear();
    platform->PollEvents(events);
    world->Frame(1.0 / 60, events);
    const auto start = std::chrono::steady_clock::now();
    platform->Present(*world);
    if (i >= warm) spent += std::chrono::steady_clock::now() - start;
  }
  std::printf("%s %.3f\n", RendererName(platform->renderer()).c_str(), MsPerFrame(spent, frames));
  return 0;
}

// What a frame costs at the least: the screen cleared and one full-screen texture copied over it.
int Reference(int frames, int warm) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
  std::vector<Uint32> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kWidth * 4);
  std::chrono::steady_clock::duration spent{};
  for (int i = 0; i < warm + frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    const auto start = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    if (i >= warm) spent += std::chrono::steady_clock::now() - start;
  }
  std::printf("%s %.3f\n", RendererName(renderer).c_str(), MsPerFrame(spent, frames));
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gpu_bench town|reference FRAMES [WARM]\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  // A GPU renderer waits for the display's refresh unless told not to; the figure is the work.
  setenv("SDL_RENDER_VSYNC", "0", 1);
  const std::string mode = argv[1];
  const int frames = std::max(1, std::atoi(argv[2]));
  const int warm = argc > 3 ? std::max(0, std::atoi(argv[3])) : 60;
  if (mode == "town") return Town(frames, warm);
  if (mode == "reference") return Reference(frames, warm);
  std::fprintf(stderr, "gpu_bench: unknown mode %s\n", mode.c_str());
  return 2;
}
