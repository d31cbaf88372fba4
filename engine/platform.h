#pragma once
// What a front end does for the frame loop. The SDL2 front end (engine/sdl) opens a window,
// draws and plays sound; the headless one (engine/headless) has no window, a fixed frame time
// and scripted input. Both implement this short list.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {

class Content;
class World;

class Platform {
 public:
  virtual ~Platform() = default;
  // Appends the input since the previous frame.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // Real seconds since the previous frame (the headless front end answers its fixed step).
  virtual double FrameSeconds() = 0;
  // Draws the world (step 7 of the frame).
  virtual void Present(World& world) = 0;
  // Writes the last drawn frame as PNG; false when this front end cannot.
  virtual bool SaveScreenshot(World& world, const std::filesystem::path& file) = 0;
  // Scripted input for the frame about to run. A front end with a real event path sends what it
  // can through it (so scripted trips to the background reach the same handlers a phone's do);
  // the rest, and everything by default, joins the frame's events.
  virtual void Inject(const std::vector<InputEvent>& scripted, std::vector<InputEvent>& out) {
    out.insert(out.end(), scripted.begin(), scripted.end());
  }
  // The program ends right after this front end goes: what only slows the exit down may be left
  // for the end of the process to release. Nothing by default.
  virtual void PrepareForExit() {}
  // Runs `frame` until it answers false, then `finish`, and returns what `finish` returns. A
  // front end whose host owns the loop (the browser's animation frames) runs one frame per turn
  // of the host's loop instead, and never returns: `finish` is then the program's end.
  virtual int RunFrames(const std::function<bool()>& frame, const std::function<int()>& finish) {
    while (frame()) {
    }
    return finish();
  }
};

// What the program asks of its front end (from the command line).
struct PlatformOptions {
  // No window and no sound device: a fixed frame time, no display needed.
  bool headless = false;
  // A headless run that saves its last frame: the frame is drawn offscreen for it.
  bool screenshot = false;
  // The window's frame rate, or the headless fixed step of 1/fps s (60 when unset).
  std::optional<double> fps;
  // In the window, every frame counts one period of run time and none waits for the clock.
  bool fixedStep = false;
  // The screen's density in dots per inch; 0: as the display reports.
  double dpi = 0;
  // The window's size; 0: the front end's own.
  int width = 0, height = 0;
  // Strips along the window's edges kept free of the picture (pixels): left, top, right, bottom.
  float safeArea[4] = {0, 0, 0, 0};
};

// The functions below are defined by the front end the program links: the SDL2 one
// (engine/sdl/front_end.cpp) or the headless one (engine/headless/front_end.cpp).

// Null when the front end cannot start (the reason is logged).
std::unique_ptr<Platform> MakePlatform(World& world, const PlatformOptions& options);
// The folder of the running program (empty when the front end cannot tell).
std::filesystem::path ProgramFolder();
// The player's data folder for this game, created if missing (empty when there is none).
std::filesystem::path DataFolder();
// Content in a zip archive that the front end reaches by name where no file path exists (on
// Android, the archive inside the application package). Null, with `error` set, otherwise.
std::shared_ptr<const Content> OpenNamedContent(const std::string& name, std::string* error);

}  // namespace engine
