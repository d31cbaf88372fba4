#include "engine/input.h"

namespace engine {

void Input::BeginFrame(const std::vector<InputEvent>& events) {
  pressed_ = released_ = false;
  keysPressed_.clear();
  keysReleased_.clear();
  for (const auto& e : events) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        pointer_ = e.position;
        if (!held_) pressed_ = true;
        held_ = true;
        break;
      case InputEvent::Type::PointerUp:
        pointer_ = e.position;
        if (held_) released_ = true;
        held_ = false;
        break;
      case InputEvent::Type::PointerMove:
        pointer_ = e.position;
        break;
      case InputEvent::Type::KeyDown:
        if (keysHeld_.insert(e.key).second) keysPressed_.insert(e.key);
        break;
      case InputEvent::Type::KeyUp:
        if (keysHeld_.erase(e.key)) keysReleased_.insert(e.key);
        break;
      case InputEvent::Type::Quit:
        quit_ = true;
        break;
      case InputEvent::Type::Pause:
      case InputEvent::Type::Resume:
        break;
    }
  }
}

}  // namespace engine
