/*
 * Turns the fill's colour into a level each frame and redraws the mark only when that level
 * changes.
 */
#include "grocery/PatienceMark.h"

void PatienceMark::Start() {
  // The full height is read before Show, which overwrites it.
  if (auto* f = fill.get())
    if (auto* rt = f->GetComponent<engine::RectTransform>()) fullHeight_ = rt->size.y;
  Show(Level::Calm);
}

PatienceMark::Level PatienceMark::LevelOf(engine::Color c) {
  // Red (1, 0, 0) is Late, yellow (1, 1, 0) Hurry, green (0, 1, 0) Calm.
  if (c.r > 0.5f && c.g < 0.5f) return Level::Late;
  if (c.r > 0.5f && c.g >= 0.5f) return Level::Hurry;
  return Level::Calm;
}

void PatienceMark::Update() {
  auto* f = fill.get();
  auto* g = f ? f->GetComponent<engine::Graphic>() : nullptr;
  if (!g) return;
  Level now = LevelOf(g->color);
  if (now != level_) Show(now);
}

void PatienceMark::Show(Level level) {
  level_ = level;
  if (auto* m = mark.get()) m->SetActive(level != Level::Calm);
  if (auto* t = markText.get()) t->text = level == Level::Late ? "!!" : level == Level::Hurry ? "!" : "";
  // Scaled from the stored full height, so steps don't compound: 40 becomes 28, then 18.
  if (auto* f = fill.get())
    if (auto* rt = f->GetComponent<engine::RectTransform>(); rt && fullHeight_ > 0)
      rt->size.y = fullHeight_ * (level == Level::Late    ? lateThickness
                                  : level == Level::Hurry ? hurryThickness
                                                          : 1.0f);
}
