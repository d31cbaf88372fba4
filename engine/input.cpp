/*
 * Turns the events gathered between two frames into per-frame state. Held state carries over from
 * frame to frame, while pressed and released marks are cleared first and then set only by real
 * transitions. BeginFrame must therefore run once per frame, before anything reads the input.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame(const std::vector<InputEvent>& events) {
  pressed_ = released_ = false;
  keysPressed_.clear();
  keysReleased_.clear();
  // A released pointer stays listed for the rest of its frame and is dropped here, at the start of
  // the next.
  std::erase_if(pointers_, [](const Pointer& p) { return !p.held; });
  for (auto& p : pointers_) p.pressed = p.released = false;
  for (const auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown: {
        pointer_ = e.position;
        Pointer& p = PointerById(e.pointer);
        p.position = e.position;
        // A repeated down is no new press. Down and up in one frame leave both pressed and
        // released set, with held false.
        if (!p.held) p.pressed = pressed_ = true;
        p.held = true;
        break;
      }
      case InputEvent::Type::PointerUp: {
        pointer_ = e.position;
        Pointer& p = PointerById(e.pointer);
        p.position = e.position;
        if (p.held) p.released = released_ = true;
        p.held = false;
        break;
      }
      case InputEvent::Type::PointerMove:
        pointer_ = e.position;
        for (auto& p : pointers_)
          if (p.id == e.pointer) p.position = e.position;
        break;
      case InputEvent::Type::KeyDown:
        // The insert fails for a key already held, so key repeat does not count as a press.
        if (keysHeld_.insert(e.key).second) keysPressed_.insert(e.key);
        break;
      case InputEvent::Type::KeyUp:
        if (keysHeld_.erase(e.key)) keysReleased_.insert(e.key);
        break;
      case InputEvent::Type::Quit:
        quit_ = true;
        break;
      case InputEvent::Type::Pause:
        // Fingers and keys on the screen are let go when the app leaves it.
        for (auto& p : pointers_)
          if (p.held) p.held = false, p.released = released_ = true;
        for (const auto& k : keysHeld_) keysReleased_.insert(k);
        keysHeld_.clear();
        break;
      case InputEvent::Type::Resume:
      case InputEvent::Type::LowMemory:
      case InputEvent::Type::Terminate:
        break;
    }
  }
  held_ = std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.held; });
}

// The reference holds only until pointers_ next grows or shrinks.
Input::Pointer& Input::PointerById(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back({id, {}, false, false, false});
  return pointers_.back();
}

}  // namespace engine
