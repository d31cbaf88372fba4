/*
 * Plays the shop's small cues. The coin, the pulse and the shake each keep a resting state and
 * compute every frame from it and the time since their flag changed or the tap came, so no error
 * builds up from frame to frame. The speech bubble has no timing of its own: it stays up until
 * Clear or an empty line hides it.
 */
#include "grocery/ShopEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

void CoinPopup::Start() {
  if (auto* r = rising.get()) base_ = r->position;
  // One alpha is kept per entry, 1 for an empty one, so both lists share an index.
  alphas_.clear();
  for (auto& g : graphics) alphas_.push_back(g ? g->color.a : 1.0f);
}

void CoinPopup::Update() {
  auto* a = animator.get();
  // Starting at 1 means finished: without a set flag or a positive duration the coin stays hidden.
  float t = 1;
  if (a && a->GetBool(flag) && duration > 0)
    t = static_cast<float>((world().time.time - a->ChangedAt(flag)) / duration);
  const bool playing = t >= 0 && t < 1;
  // Full for the first 60 %, then fading out.
  const float fade = playing ? std::clamp((1 - t) / 0.4f, 0.0f, 1.0f) : 0.0f;
  // With duration 0.9, 0.72 seconds in gives t = 0.8 and fade = 0.5, half of each graphic's own
  // alpha.
  for (size_t i = 0; i < graphics.size(); ++i)
    if (auto* g = graphics[i].get()) g->color.a = alphas_[i] * fade;
  if (auto* r = rising.get()) r->position = {base_.x, base_.y - rise * std::clamp(t, 0.0f, 1.0f)};
}

void FlagPulse::Start() {
  if (auto* g = tinted.get()) base_ = g->color;
}

void FlagPulse::Update() {
  auto* a = animator.get();
  const bool on = a && a->GetBool(flag);
  auto& scale = transform().localScale;
  if (!on) {
    // Restores once, as the flag drops; after that the scale and tint are left alone.
    if (on_) {
      scale = {1, 1, 1};
      if (auto* g = tinted.get()) g->color = base_;
    }
    on_ = false;
    return;
  }
  on_ = true;
  const double phase = (world().time.time - a->ChangedAt(flag)) * frequency;
  // The wave starts at 0, so a pulse begins without a jump. At frequency 2, 0.25 seconds in gives
  // phase 0.5, wave 1 and, with amount 0.12, scale 1.12.
  const float wave = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2 * 3.14159265358979));
  const float s = 1 + amount * wave;
  scale = {s, s, 1};
  if (auto* g = tinted.get())
    g->color = {base_.r + (pulseColor.r - base_.r) * wave, base_.g + (pulseColor.g - base_.g) * wave,
                base_.b + (pulseColor.b - base_.b) * wave, base_.a};
}

void SpeechBubble::Say(const std::string& line) {
  if (line.empty()) {
    Clear();
    return;
  }
  if (auto* t = text.get()) t->text = line;
  gameObject()->SetActive(true);
}

void SpeechBubble::Clear() { gameObject()->SetActive(false); }

void WrongTapShake::Shake() {
  // During a shake the current position is already displaced; taking it as the base would shift
  // the item for good.
  if (!shaking_) base_ = transform().localPosition;
  shaking_ = true;
  startedAt_ = world().time.time;
}

void WrongTapShake::Update() {
  if (!shaking_) return;
  const double t = world().time.time - startedAt_;
  if (t >= duration || duration <= 0) {
    Settle();
    return;
  }
  // A swing that dies away over the shake.
  const double fade = 1 - t / duration;
  const auto dx = static_cast<float>(amplitude * fade * std::sin(t * frequency * 2 * 3.14159265358979));
  transform().localPosition = {base_.x + dx, base_.y, base_.z};
}

// A disabled item gets no more updates to finish the shake, so it is put back here.
void WrongTapShake::OnDisable() {
  if (shaking_) Settle();
}

void WrongTapShake::Settle() {
  transform().localPosition = base_;
  shaking_ = false;
}
