#pragma once
// The real front end: a resizable window titled "Kavel" (1280x720 to start), drawn with
// SDL_Renderer over the whole safe area, a sound device pulling the mixer, and mouse, touch,
// keyboard and app lifecycle events turned into the game's input. F11 and Alt+Return toggle
// fullscreen.
//
// Destroy the platform before the world: the sound device reads the world's mixer until then.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform.h"
#include "engine/sdl/audio_device.h"
#include "engine/sdl/frame_drawer.h"
#include "engine/sdl/input_events.h"
#include "engine/sdl/sdl_handles.h"

namespace engine::sdl {

class SdlPlatform final : public Platform {
 public:
  struct Options {
    // Frames per second to pace to. Without it the display's vertical sync paces the loop, or
    // 60 frames a second when the renderer has none (the software renderer).
    std::optional<double> fps;
    int width = 1280;
    int height = 720;
    bool hidden = false;  // no visible window (tests and tools)
    bool sound = true;
    // A simulated display cutout (a phone's system reports its own).
    SafeInsets safeArea;
    // Every frame counts one period (1/fps, or 1/60 s) of run time and none waits for the clock:
    // scripted runs of the window build play the same however fast the machine draws. The mixer
    // then follows the frames too (no sound device).
    bool fixedStep = false;
    // The screen's density in dots per inch, for sizing touch targets; 0: as the display reports.
    float dpi = 0;
  };

  // Opens the window, renderer, fonts and sound for `world`. On failure logs a clear error
  // line and returns null.
  static std::unique_ptr<SdlPlatform> Create(World& world, std::optional<double> fps);
  static std::unique_ptr<SdlPlatform> Create(World& world, const Options& options);
  ~SdlPlatform() override;

  void PollEvents(std::vector<InputEvent>& out) override;
  // Trips to the background, low-memory warnings and the system's end of the app are pushed as
  // the SDL events a phone sends, so they take the same way through the lifecycle watch.
  void Inject(const std::vector<InputEvent>& scripted, std::vector<InputEvent>& out) override;
  double FrameSeconds() override;
  void Present(World& world) override;
  // Draws the world as it is now (the state of the last presented frame) and writes it as PNG.
  bool SaveScreenshot(World& world, const std::filesystem::path& file) override;

  // The world drawn as it is now, read back as an ARGB8888 surface of the output's size
  // (null on failure).
  SurfacePtr Capture(World& world);
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }

  // Sound: whether a device is open, and frames it has played.
  bool soundOpen() const { return audio_ != nullptr; }
  uint64_t soundFramesRendered() const { return audio_ ? audio_->framesRendered() : 0; }
  // Closes the sound device and gives the mixer back to the frame loop (the world must still
  // be alive).
  void StopSound();
  // Before the process ends: the sound device stops pulling the mixer at once and is left open
  // for the process's end to release (closing it sleeps two buffers' length). The app on a phone
  // outlives its main function, so there the device is closed as usual.
  void PrepareForExit() override;

  // The strips kept free of the picture, as the system reports them now (a browser's CSS
  // environment insets follow rotation).
  void SetSafeArea(const SafeInsets& safe);
#ifdef __EMSCRIPTEN__
  // In the browser the page owns the loop: one frame per animation frame (or, with fixed steps,
  // as fast as the page can turn), and the run's end calls the page's Module.kavelEnded(code).
  int RunFrames(const std::function<bool()>& frame, const std::function<int()>& finish) override;
#endif

  SDL_Window* window() const { return window_.get(); }
  World* world() const { return world_; }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  FrameDrawer& drawer() { return *drawer_; }
  const ScreenFit& inputFit() const { return input_.fit(); }

 private:
  struct Token {
    explicit Token() = default;
  };

 public:
  explicit SdlPlatform(Token) : libraries_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {}

 private:
  // Declared in the order they must be released in reverse: SDL itself outlives everything.
  SdlLibraries libraries_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<FrameDrawer> drawer_;
  std::unique_ptr<AudioDevice> audio_;
  // Sounds were left to decode after the frame just presented (AudioMixer::deferDecoding).
  bool soundsAfterFrame_ = false;
  EventTranslator input_;
  // A phone may stop the main loop as soon as the app leaves the screen, so the app events are
  // handled in an event watch, which SDL calls from the thread that reports them. The loop holds
  // frameMutex_ from the end of one poll to the start of the next; the watch takes it too.
  static int SDLCALL WatchAppEvents(void* self, SDL_Event* event);
  void HandleAppEvent(const SDL_Event& event);
  void PushFinger(const InputEvent& scripted);
  // The world's screen (its shape), the least touch size and the safe area's top, from the
  // window as it is now.
  void UpdateScreen();
  float touchDpi_ = 0;
  World* world_ = nullptr;
  std::mutex frameMutex_;
  std::atomic<std::thread::id> frameOwner_{};
  std::vector<int> caches_;
  bool fullscreen_ = false;
  bool fixedStep_ = false;
  double period_ = 0;    // seconds between frames when pacing; 0 when vsync paces
  Uint64 last_ = 0;      // performance counter at the previous frame
  double deadline_ = 0;  // seconds (performance counter) the next frame may start
};

}  // namespace engine::sdl
