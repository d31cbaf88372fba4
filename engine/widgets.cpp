/*
 * Works out where widgets lie on the screen and keeps sliders and toggles consistent with their
 * values. ScreenRect climbs to the canvas and builds the rectangle back down from parent to child;
 * hit testing and slider dragging both rest on it. Value setters notify listeners only on a real
 * change, so a listener that sets the same value again does not loop.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/gameobject.h"
#include "engine/screen.h"
#include "engine/world.h"

namespace engine {

Canvas* CanvasOf(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Rect ScreenRect(const GameObject* object) {
  if (!object) return {0, 0, kReferenceWidth, kReferenceHeight};
  auto* rt = object->GetComponent<RectTransform>();
  if (!rt || object->GetComponent<Canvas>()) return object->world().screen;
  Rect parent = ScreenRect(object->parent());
  // A stretched widget fills its parent, moved by its offset (a group that slides away whole).
  if (rt->stretch) return {parent.x + rt->position.x, parent.y + rt->position.y, parent.w, parent.h};
  // With a parent at x 100 and 400 wide, anchor 0.5 and offset 20 the anchor point is at 320. A
  // widget 80 wide with pivot 0.5 then starts at 280.
  float ax = parent.x + rt->anchor.x * parent.w + rt->position.x;
  float ay = parent.y + rt->anchor.y * parent.h + rt->position.y;
  // A widget's own scale grows or shrinks it about its pivot (its children keep their layout).
  const Vec3 scale = object->transform().localScale;
  // A negative scale mirrors a widget, so its absolute value keeps the rectangle's size positive
  // for hit tests.
  float w = rt->size.x * std::abs(scale.x), h = rt->size.y * std::abs(scale.y);
  return {ax - rt->pivot.x * w, ay - rt->pivot.y * h, w, h};
}

void Slider::SetValue(float v) {
  // The limits are sorted first because std::clamp needs low <= high, and a slider may run from a
  // larger minimum to a smaller maximum.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (clamped == value) return;
  value = clamped;
  UpdateFill();
  onValueChanged.Invoke(value);
}

void Slider::SetMaxValue(float max) {
  maxValue = max;
  float clamped = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (clamped != value) {
    value = clamped;
    onValueChanged.Invoke(value);
  }
  // The fill is sized even if the value stayed: value 1 in 0..1 fills the bar, but in 0..4 only a
  // quarter.
  UpdateFill();
}

float Slider::NormalizedValue() const {
  float range = maxValue - minValue;
  // An empty range has no fraction, so it counts as 0 instead of dividing by zero.
  return range != 0 ? std::clamp((value - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::UpdateFill() {
  GameObject* fill = fillRect.get();
  if (!fill || !gameObject()) return;
  auto* own = gameObject()->GetComponent<RectTransform>();
  auto* rt = fill->GetComponent<RectTransform>();
  if (!own || !rt) return;
  // Anchor and pivot both sit at the left edge, so a change of width grows the fill to the right
  // only.
  rt->anchor = {0, 0.5f};
  rt->pivot = {0, 0.5f};
  rt->stretch = false;
  rt->size.x = own->size.x * NormalizedValue();
}

void Slider::PointerDrag(Vec2 p) {
  Rect r = ScreenRect(gameObject());
  // A widget without width gives no position to measure, and the division below needs one.
  if (r.w <= 0) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f));
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.Invoke(isOn);
}

}  // namespace engine
