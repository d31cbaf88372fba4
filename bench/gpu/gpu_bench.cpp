// The town walk drawn by a GPU renderer (SDL's "opengl" or "opengles2", chosen with
// SDL_RENDER_DRIVER), beside a reference that clears and copies one full-screen texture a frame:
// milliseconds a presented frame, in the same run. Run it under a display (Xvfb with Mesa's
// llvmpipe here; bench/gpu/run.sh does that, and counts the GL calls of each frame with apitrace).
// On SDL's offscreen driver the reference draws in software, as the game does there, and serves
// bench/phone.sh as the least a software frame costs.
//
//   gpu_bench town FRAMES [WARM]                  prints "RENDERER MS_PER_FRAME"
//   gpu_bench reference FRAMES [WARM [W H]]       prints "RENDERER MS_PER_FRAME RESIDENT_MIB"
//   gpu_bench present-once [W H]                  a window presented once, then the exit
//
// The town is the save at quest 5, Kavel walking back and forth as in bench/town.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "bench/frame_budget.h"
#include "town/GameManager.h"
#include "core/SavedState.h"
#include "engine/log.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/world.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// A window and a renderer the way the game makes them: accelerated where there is a display,
// software drawing into the window's own pixels on SDL's windowless drivers.
SDL_Renderer* OpenRenderer(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool windowless = driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
  if (!windowless) return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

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
int Reference(int frames, int warm, int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
  SDL_Renderer* renderer = window ? OpenRenderer(window) : nullptr;
  if (!renderer) return 1;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  {
    std::vector<Uint32> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  }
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
  std::printf("%s %.3f %.1f\n", RendererName(renderer).c_str(), MsPerFrame(spent, frames), ResidentMiB());
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// The least a program can do before its first frame: SDL started, a window and a renderer, one
// cleared frame presented.
int PresentOnce(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, 0);
  SDL_Renderer* renderer = window ? OpenRenderer(window) : nullptr;
  if (!renderer) return 1;
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "present-once")
    return PresentOnce(argc > 3 ? std::atoi(argv[2]) : kWidth, argc > 3 ? std::atoi(argv[3]) : kHeight);
  if (argc < 3) {
    std::fprintf(stderr, "usage: gpu_bench town|reference FRAMES [WARM [W H]] | present-once [W H]\n");
    return 2;
  }
  engine::Log::SetQuiet(true);
  // A GPU renderer waits for the display's refresh unless told not to; the figure is the work.
  setenv("SDL_RENDER_VSYNC", "0", 1);
  const std::string mode = argv[1];
  const int frames = std::max(1, std::atoi(argv[2]));
  const int warm = argc > 3 ? std::max(0, std::atoi(argv[3])) : 60;
  if (mode == "town") return Town(frames, warm);
  if (mode == "reference")
    return Reference(frames, warm, argc > 5 ? std::atoi(argv[4]) : kWidth, argc > 5 ? std::atoi(argv[5]) : kHeight);
  std::fprintf(stderr, "gpu_bench: unknown mode %s\n", mode.c_str());
  return 2;
}
