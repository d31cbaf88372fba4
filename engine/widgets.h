#pragma once
// On-screen widgets, laid out on the on-screen layer (World::screen: 1920x1080 reference pixels on
// a 16:9 screen, origin top left, y down; a screen of another shape widens or heightens it about
// the reference area) and scaled to the window. A widget anchored to an edge of the canvas stays
// at that edge of the screen. A widget object has a RectTransform and sits under an object with a
// Canvas; later siblings draw over earlier ones.

#include <string>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/math.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle, 0..1 each way
  Vec2 pivot{0.5f, 0.5f};   // point of this rectangle that sits on the anchor
  Vec2 position;            // offset from the anchor, reference pixels
  Vec2 size{100, 100};
  bool stretch = false;     // fill the parent's rectangle instead (moved by `position`)

  void Fields(FieldVisitor& v) override {
    v.Field("anchor", anchor);
    v.Field("pivot", pivot);
    v.Field("position", position);
    v.Field("size", size);
    v.Field("stretch", stretch);
  }
};

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  void Fields(FieldVisitor& v) override { v.Field("sortingOrder", sortingOrder); }
};

// The screen rectangle of a widget object (the whole layer for a Canvas or an object without a
// RectTransform). The object's own transform scale sizes it about its pivot.
Rect ScreenRect(const GameObject* object);
// The canvas a widget object belongs to, or null when it is not on the on-screen layer.
Canvas* CanvasOf(const GameObject* object);

// What a graphic draws as: a front end picks its drawing by this rather than by trying each type.
enum class GraphicKind { Image, Panel, Text, RtlText, Skeleton };

class Graphic : public Component {
 public:
  virtual GraphicKind Kind() const = 0;
  Color color;
  bool raycastTarget = true;
  void Fields(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
  }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

class Image : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::Image; }
  ImageAsset image;
  bool preserveAspect = false;  // the whole picture, its shape kept, centred in the rectangle
  // The picture, its shape kept, covers the whole rectangle and reaches past it where the two
  // shapes differ: a full-screen picture on a screen of another shape, without bars or stretching.
  bool cover = false;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v.Field("image", image);
    v.Field("preserveAspect", preserveAspect);
    v.Field("cover", cover);
  }
};

class Panel : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::Panel; }
  ImageAsset image;
  float cornerRadius = 24;
  Color border{0, 0, 0, 0};
  float borderWidth = 0;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v.Field("image", image);
    v.Field("cornerRadius", cornerRadius);
    v.Field("border", border);
    v.Field("borderWidth", borderWidth);
  }
};

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
  static constexpr const char* list[] = {"left", "center", "right"};
  static constexpr std::span<const char* const> names{list};
};

// Plain text: code points drawn left to right exactly as given (Persian text is converted to
// presentation forms in visual order before it is put here).
class Text : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::Text; }
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;
  bool bold = false;
  TextAlign alignment = TextAlign::Center;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("bold", bold);
    v.Field("alignment", alignment);
  }
};

// Right-to-left text: logical Persian text, broken into lines to the widget's width and laid
// out by the bidirectional algorithm when drawn.
class RtlText : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::RtlText; }
  RtlText() { raycastTarget = false; }
  std::string text;
  float fontSize = 48;
  bool bold = false;
  TextAlign alignment = TextAlign::Right;
  float lineSpacing = 1.25f;
  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("bold", bold);
    v.Field("alignment", alignment);
    v.Field("lineSpacing", lineSpacing);
  }
};

// Something the pointer presses and releases. Buttons fire onClick when released over the
// widget they were pressed on; onDown and onUp fire on press and on release.
class Selectable : public Component {
 public:
  bool interactable = true;
  bool pressed = false;  // held down right now
  void Fields(FieldVisitor& v) override { v.Field("interactable", interactable); }
  virtual void PointerDown(Vec2 /*point*/) {}
  virtual void PointerDrag(Vec2 /*point*/) {}
  virtual void PointerUp(Vec2 /*point*/, bool /*over*/) {}
  // Whether a drag may leave the widget and keep it held (a slider's may; a button's may not).
  virtual bool DragsOutside() const { return false; }
};

class Button : public Selectable {
 public:
  Event<> onClick, onDown, onUp;
  void Fields(FieldVisitor& v) override {
    Selectable::Fields(v);
    v.Field("onClick", onClick);
    v.Field("onDown", onDown);
    v.Field("onUp", onUp);
  }
  void PointerDown(Vec2) override { onDown.Invoke(); }
  void PointerUp(Vec2, bool over) override {
    onUp.Invoke();
    if (over) onClick.Invoke();
  }
};

// A value in a range, dragged along the widget. With a `fillRect` (a child widget anchored at the
// slider's left edge) the slider draws nothing of its own and sizes the fill to the value, so the
// fill's own picture and colour show the value (patience bars).
class Slider : public Selectable {
 public:
  float value = 1, minValue = 0, maxValue = 1;
  Ref<GameObject> fillRect;
  Event<float> onValueChanged;
  void Fields(FieldVisitor& v) override {
    Selectable::Fields(v);
    v.Field("value", value);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("fillRect", fillRect);
    v.Field("onValueChanged", onValueChanged);
  }
  void Start() override { UpdateFill(); }
  // Sets the value (limited to the range) and tells the listeners when it changed.
  void SetValue(float v);
  // Sets the largest value; the value is limited to the new range.
  void SetMaxValue(float max);
  // The value as a fraction of the range, 0..1.
  float NormalizedValue() const;
  // Sizes the fill widget to the value.
  void UpdateFill();
  void PointerDown(Vec2 p) override { PointerDrag(p); }
  void PointerDrag(Vec2 p) override;
  bool DragsOutside() const override { return true; }
};

// An on/off switch; a tap flips it.
class Toggle : public Selectable {
 public:
  bool isOn = true;
  Event<bool> onValueChanged;
  void Fields(FieldVisitor& v) override {
    Selectable::Fields(v);
    v.Field("isOn", isOn);
    v.Field("onValueChanged", onValueChanged);
  }
  void SetIsOn(bool on);
  void PointerUp(Vec2, bool over) override {
    if (over) SetIsOn(!isOn);
  }
};

}  // namespace engine
