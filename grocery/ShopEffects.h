#pragma once
// Small on-screen animations of the shop: the coin that pops up over a served box ("CoinAppear")
// and the clock's pulse in the last seconds ("LastSeconds"), driven by animator flags; a
// customer's line written in a speech bubble over the card while it is spoken; and the shake of a
// shelf item that nobody wants.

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

// The words a customer is saying, over their order card: shown by the shop's voice channel
// (Torvan_DialoguesManager) for as long as the line plays, so a player who cannot hear it reads it.
class SpeechBubble : public engine::Component {
 public:
  engine::Ref<engine::RtlText> text;

  void Fields(engine::FieldVisitor& v) override { v.Field("text", text); }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override {
    if (!text) report("/text", "names no text for the bubble's words");
  }
  // Writes the line and shows the bubble; an empty line shows nothing.
  void Say(const std::string& line);
  void Clear();
};

// A brief sideways shake of a shelf item, the cue that a tap on it served nobody. Only the item's
// position moves, and it comes back exactly where it was; a tap during a shake starts it again.
class WrongTapShake : public engine::Component {
 public:
  float duration = 0.3f;   // seconds
  float amplitude = 0.12f;  // world units
  float frequency = 12;     // swings a second

  void Fields(engine::FieldVisitor& v) override {
    v.Field("duration", duration);
    v.Field("amplitude", amplitude);
    v.Field("frequency", frequency);
  }
  void Shake();
  bool Shaking() const { return shaking_; }
  void Update() override;
  void OnDisable() override;

 private:
  void Settle();
  engine::Vec3 base_;
  double startedAt_ = 0;
  bool shaking_ = false;
};
