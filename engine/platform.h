#pragma once
// What a front end does for the frame loop. The SDL2 front end (engine/sdl) opens a window,
// draws and plays sound; the headless one (engine/headless) has no window, a fixed frame time
// and scripted input. Both implement this short list.

#include <filesystem>
#include <vector>

#include "engine/input.h"

namespace engine {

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
};

}  // namespace engine
