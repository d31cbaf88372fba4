#include "core/MissionCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

void MissionCharacter::Move(engine::Vec3 _pos) {
  for (auto& c : characters)
    if (auto* o = c.get()) o->transform().SetRotationY(_pos.x < o->transform().position().x ? 180 : 0);
  for (auto& a : animator)
    if (auto* an = a.get()) an->SetBool("walk", true);
  startPos = transform().position();
  endPos = _pos;
  moveTime = 0;
  // Without a speed there is no walk: the group is put at the end at once.
  moveDuration = speed > 0 ? std::fabs(startPos.x - _pos.x) / speed : 0;
  isMoving = true;
}

void MissionCharacter::Update() {
  // The time moves on once for every listed character in a frame.
  for (size_t i = 0; i < animator.size() && isMoving; ++i) {
    moveTime += static_cast<float>(world().time.deltaTime);
    // A walk of no length (or no time) is over at once.
    moveFlow = moveDuration > 0 ? moveTime / moveDuration : 1;
    auto* character = i < characters.size() ? characters[i].get() : nullptr;
    if (moveFlow >= 1) {
      if (character) character->transform().SetPosition(endPos);
      isMoving = false;
      if (auto* a = animator[i].get()) a->SetBool("walk", false);
    } else if (character) {
      float t = std::clamp(moveFlow, 0.0f, 1.0f);
      character->transform().SetPosition({engine::Lerp(startPos.x, endPos.x, t), engine::Lerp(startPos.y, endPos.y, t),
                                          engine::Lerp(startPos.z, endPos.z, t)});
    }
  }
}
