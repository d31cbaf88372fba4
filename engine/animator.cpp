/*
 * Animator keeps named flags and the time each last changed; FlagPanel reads two of them each
 * frame to slide its rectangle between a shown and a hidden place.
 */
#include "engine/animator.h"

#include "engine/world.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& p : parameters)
    if (p.name == name) {
      // Setting the same value again keeps the earlier time.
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
  // A flag that was never set through SetBool reports 0.
  return it == changedAt_.end() ? 0 : it->second;
}

}  // namespace engine

#include "engine/widgets.h"

namespace engine {

void FlagPanel::Start() {
  if (!animator) animator = GetComponent<Animator>();
  if (auto* rt = GetComponent<RectTransform>()) base_ = rt->position;
  target_ = startShown;
  progress_ = startShown ? 1 : 0;
  Update();
}

void FlagPanel::Update() {
  if (auto* a = animator.get()) {
    // Hide wins when both flags are set; with neither, the last target stays.
    if (a->GetBool(hideFlag))
      target_ = false;
    else if (a->GetBool(showFlag))
      target_ = true;
  }
  // Unscaled time keeps the panel moving when game time is slowed. With a duration of 0.5, a frame
  // of 0.1 s moves it by 0.2; a duration of 0 finishes in one frame.
  float step = duration > 0 ? static_cast<float>(world().time.unscaledDeltaTime) / duration : 1;
  progress_ = MoveTowards(progress_, target_ ? 1.0f : 0.0f, step);
  if (auto* rt = GetComponent<RectTransform>()) rt->position = base_ + hiddenOffset * (1 - progress_);
}

}  // namespace engine
