#pragma once
// SDL events to the game's input events. The mouse is pointer 0 and each finger on a touch screen
// a pointer of its own (1 and up, reused once lifted), mapped into reference coordinates; a few
// keys are reported by name; window focus and the app's trips to the background become Pause
// and Resume (each once).

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input.h"
#include "engine/sdl/screen_fit.h"

namespace engine::sdl {

// The game's name of a key ("Left", "Right", "A", "D", "Escape", "Back", "Space", "Return", "PageUp",
// "PageDown"), or null for a key the game does not use.
const char* KeyName(const SDL_Keysym& key);

class EventTranslator {
 public:
  enum class Request { None, ToggleFullscreen };

  // The window's size in the units of mouse events (window coordinates, which are not pixels
  // on high-density screens).
  void SetWindowSize(int width, int height);
  void SetSafeInsets(const SafeInsets& safe) {
    safe_ = safe;
    fit_ = FitScreen(width_, height_, safe_);
  }
  const ScreenFit& fit() const { return fit_; }

  // Appends what one SDL event means to the game; returns what the window should do.
  Request Translate(const SDL_Event& event, std::vector<InputEvent>& out);

 private:
  Vec2 ToReference(float windowX, float windowY) const;
  void SetPaused(bool paused, std::vector<InputEvent>& out);

  float width_ = 0, height_ = 0;
  ScreenFit fit_;
  SafeInsets safe_;
  // The pointer number of a finger while it touches.
  int PointerOf(SDL_FingerID finger, bool assign);
  std::vector<std::pair<SDL_FingerID, int>> fingers_;
  bool paused_ = false;
  bool swallowReturnUp_ = false;  // the Return of Alt+Return toggled fullscreen
};

}  // namespace engine::sdl
