#include "engine/animator.h"

#include "engine/world.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& p : parameters)
    if (p.name == name) {
      if (p.value != value) changedAt_[name] = world().time.time;
      p.value = value;
      return;
    }
  // Unknown names are added: a controller knows what the game sets on it.
  parameters.push_back({name, value});
  changedAt_[name] = world().time.time;
}

bool Animator::GetBool(const std::string& name) const {
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  return false;
}

double Animator::ChangedAt(const std::string& name) const {
  auto it = changedAt_.find(name);
  return it == changedAt_.end() ? 0 : it->second;
}

}  // namespace engine
