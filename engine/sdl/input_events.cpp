/*
 * Turns SDL events into InputEvents with positions in reference coordinates, appended to the
 * caller's list in the order they arrive. Translate does the work and leans on state kept between
 * events: the window fit set by SetWindowSize, the fingers now down, the paused flag and a Return
 * release to ignore. Fullscreen keys add no event; they come back as a Request for the caller to
 * carry out.
 */
#include "engine/sdl/input_events.h"

#include <algorithm>

namespace engine::sdl {

// Scan codes name the physical key, so A and D keep their place on any keyboard layout. Null means
// the key has no name here, and Translate drops it.
const char* KeyName(const SDL_Keysym& key) {
  // Android reports its back button by key code; desktops by scan code.
  if (key.sym == SDLK_AC_BACK) return "Back";
  switch (key.scancode) {
    case SDL_SCANCODE_LEFT:
      return "Left";
    case SDL_SCANCODE_RIGHT:
      return "Right";
    case SDL_SCANCODE_A:
      return "A";
    case SDL_SCANCODE_D:
      return "D";
    case SDL_SCANCODE_ESCAPE:
      return "Escape";
    case SDL_SCANCODE_AC_BACK:
      return "Back";
    case SDL_SCANCODE_SPACE:
      return "Space";
    case SDL_SCANCODE_PAGEUP:
      return "PageUp";
    case SDL_SCANCODE_PAGEDOWN:
      return "PageDown";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return "Return";
    default:
      return nullptr;
  }
}

// Gives a new finger the lowest free number from 1 up; 0 means the finger is unknown. With fingers
// 1 and 2 down, lifting the first frees 1 for the next touch while the other keeps 2. Only a
// finger-down event assigns, so stray motion or release is ignored.
int EventTranslator::PointerOf(SDL_FingerID finger, bool assign) {
  for (const auto& [id, pointer] : fingers_)
    if (id == finger) return pointer;
  if (!assign) return 0;
  int pointer = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
  fingers_.emplace_back(finger, pointer);
  return pointer;
}

void EventTranslator::SetWindowSize(int width, int height) {
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  fit_ = FitScreen(width_, height_, safe_);
}

Vec2 EventTranslator::ToReference(float windowX, float windowY) const {
  return WindowToReference(fit_, {windowX, windowY});
}

// Losing focus and entering the background can both report the same change; only the first one
// adds an event.
void EventTranslator::SetPaused(bool paused, std::vector<InputEvent>& out) {
  if (paused == paused_) return;
  paused_ = paused;
  out.push_back({paused ? InputEvent::Type::Pause : InputEvent::Type::Resume, {}, {}});
}

EventTranslator::Request EventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({T::Quit, {}, {}});
      break;

    // Touches also arrive as synthetic mouse events; the finger events below are used instead.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      out.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                     ToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                     {}});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back({T::PointerMove, ToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), {}});
      break;

    // Finger positions are 0..1 across the window.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int pointer = PointerOf(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (pointer == 0) break;
      T type = e.type == SDL_FINGERDOWN ? T::PointerDown : e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove;
      // At 0.5 across a window 1280 wide the finger is at 640 before the change to reference
      // units.
      out.push_back({type, ToReference(e.tfinger.x * width_, e.tfinger.y * height_), {}, pointer});
      // Forgotten only after the event is added, so the release still carries the finger's number.
      if (e.type == SDL_FINGERUP)
        std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
      break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (down && e.key.repeat) break;
      if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) return Request::ToggleFullscreen;
      if (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) {
        if (down && (e.key.keysym.mod & KMOD_ALT)) {
          // The release is swallowed because its press was not reported. The flag remembers this,
          // since Alt may be let go before Return.
          swallowReturnUp_ = true;
          return Request::ToggleFullscreen;
        }
        if (!down && swallowReturnUp_) {
          swallowReturnUp_ = false;
          break;
        }
      }
      if (const char* name = KeyName(e.key.keysym)) out.push_back({down ? T::KeyDown : T::KeyUp, {}, name});
      break;
    }

    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true, out);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false, out);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(e.window.data1, e.window.data2);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true, out);
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false, out);
      break;
    default:
      break;
  }
  return Request::None;
}

}  // namespace engine::sdl
