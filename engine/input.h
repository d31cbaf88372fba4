#pragma once
// Input as the game sees it in one frame: the primary pointer (mouse or first finger) in
// on-screen reference coordinates (1920x1080, origin top left, y down) and keys.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/math.h"

namespace engine {

// What a front end reports between two frames.
struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit, Pause, Resume };
  Type type;
  Vec2 position;   // pointer events, reference coordinates
  std::string key; // key events: "Left", "Right", "A", "D", "Escape", "Back", ...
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
  void ConsumePointerPress() { pressed_ = false; }
  bool keyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool keyPressedThisFrame(const std::string& key) const { return keysPressed_.count(key) > 0; }
  bool keyReleasedThisFrame(const std::string& key) const { return keysReleased_.count(key) > 0; }
  bool quitRequested() const { return quit_; }

 private:
  Vec2 pointer_;
  bool held_ = false, pressed_ = false, released_ = false, quit_ = false;
  std::unordered_set<std::string> keysHeld_, keysPressed_, keysReleased_;
};

}  // namespace engine
