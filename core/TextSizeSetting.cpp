/*
 * Start walks the trees under the roots once and remembers each text's size field with the size it
 * had then. Apply computes from those remembered sizes, so switching back and forth does not
 * compound the scale: 20 becomes 24 at a scale of 1.2, then 20 again.
 */
#include "core/TextSizeSetting.h"

#include "core/SavedState.h"
#include "engine/world.h"

bool TextSizeSetting::large() const { return SavedState::ReadFlag(world().store, SavedState::kLargeText); }

void TextSizeSetting::Collect(engine::GameObject* object) {
  // A control's label is already large and fills its button; the setting is for what is read.
  if (object->GetComponent<engine::Selectable>()) return;
  for (auto* t : object->GetComponents<engine::RtlText>()) texts_.push_back({&t->fontSize, t->fontSize});
  for (auto* t : object->GetComponents<engine::Text>()) texts_.push_back({&t->fontSize, t->fontSize});
  for (auto* child : object->children()) Collect(child);
}

void TextSizeSetting::Start() {
  for (auto& r : roots)
    if (auto* o = r.get()) Collect(o);
  Apply(large());
  if (auto* t = toggle.get()) {
    // Set before the listener is added, so showing the stored state does not write it back.
    t->SetIsOn(large());
    listener_ = t->onValueChanged.AddListener([this](bool on) {
      SavedState::WriteFlag(world().store, SavedState::kLargeText, on);
      Apply(on);
    });
  }
}

void TextSizeSetting::OnDestroy() {
  if (auto* t = toggle.get(); t && listener_ != 0) t->onValueChanged.RemoveListener(listener_);
}

void TextSizeSetting::Apply(bool isLarge) {
  for (auto& s : texts_) *s.fontSize = s.authored * (isLarge ? largeScale : 1.0f);
}
