#pragma once
// Input as the game sees it in one frame: pointers (the mouse, and each finger on a touch screen)
// in on-screen reference coordinates (1920x1080, origin top left, y down) and keys. The "pointer"
// queries below answer for all pointers together: a press by any finger is a press.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math.h"

namespace engine {

// What a front end reports between two frames.
struct InputEvent {
  // Pause and Resume: the app goes to the background and comes back. LowMemory: the system asks
  // for memory back. Terminate: the system ends the app (it commits before quitting).
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit, Pause, Resume, LowMemory, Terminate };
  Type type;
  Vec2 position;   // pointer events, reference coordinates
  std::string key; // key events: "Left", "Right", "A", "D", "Escape", "Back", ...
  int pointer = 0; // pointer events: 0 the mouse, 1 and up one finger each while it touches
};

class Input {
 public:
  // Applies the events of one frame (called by the frame loop before anything runs).
  void BeginFrame(const std::vector<InputEvent>& events);

  Vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return held_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  // The press of this frame has been used up: what reads the pointer later in the frame (the
  // on-screen controls, taps on world objects) does not see it.
  void ConsumePointerPress() {
    pressed_ = false;
    for (auto& p : pointers_) p.pressed = false;
  }
  bool keyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool keyPressedThisFrame(const std::string& key) const { return keysPressed_.count(key) > 0; }
  bool keyReleasedThisFrame(const std::string& key) const { return keysReleased_.count(key) > 0; }
  bool quitRequested() const { return quit_; }

  // Each pointer that is down or went up this frame, in the order they first touched.
  struct Pointer {
    int id = 0;
    Vec2 position;
    bool held = false, pressed = false, released = false;
  };
  const std::vector<Pointer>& pointers() const { return pointers_; }

 private:
  Pointer& PointerById(int id);
  std::vector<Pointer> pointers_;
  Vec2 pointer_;
  bool held_ = false, pressed_ = false, released_ = false, quit_ = false;
  std::unordered_set<std::string> keysHeld_, keysPressed_, keysReleased_;
};

}  // namespace engine
