#pragma once
// Small on-screen animations of the shop, driven by animator flags: the coin that pops up over a
// served box ("CoinAppear") and the clock's pulse in the last seconds ("LastSeconds").

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/widgets.h"

// Rises and fades out once each time its flag turns true; hidden while the flag is false.
class CoinPopup : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string flag = "CoinAppear";
  engine::Ref<engine::RectTransform> rising;  // moved up as it plays
  std::vector<engine::Ref<engine::Graphic>> graphics;  // faded
  float duration = 0.9f;
  float rise = 90;  // reference pixels

  void Fields(engine::FieldVisitor& v) override {
    v.Field("animator", animator);
    v.Field("flag", flag);
    v.Field("rising", rising);
    v.Field("graphics", graphics);
    v.Field("duration", duration);
    v.Field("rise", rise);
  }
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 base_;
  std::vector<float> alphas_;
};

// Grows and shrinks its widget, and tints a graphic, while its flag is true.
class FlagPulse : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::string flag = "LastSeconds";
  engine::Ref<engine::Graphic> tinted;
  engine::Color pulseColor{1, 0.35f, 0.25f, 1};
  float amount = 0.12f;   // extra scale at the top of a pulse
  float frequency = 2;    // pulses a second

  void Fields(engine::FieldVisitor& v) override {
    v.Field("animator", animator);
    v.Field("flag", flag);
    v.Field("tinted", tinted);
    v.Field("pulseColor", pulseColor);
    v.Field("amount", amount);
    v.Field("frequency", frequency);
  }
  void Start() override;
  void Update() override;

 private:
  engine::Color base_;
  bool on_ = false;
};
