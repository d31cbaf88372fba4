#pragma once
// One self-timed order box: the customer's face, the wanted item's Persian name, and a patience
// bar that the box runs itself. When the patience runs out, the order controller gives the box a
// new order and customer, who complains, and the box waits the same patience again.

#include "engine/component.h"
#include "engine/widgets.h"
#include "grocery/ShopEffects.h"

class Torvan_CustomerBox : public engine::Component {
 public:
  engine::Ref<engine::RtlText> itemText;
  engine::Ref<engine::Image> Head;
  float minTime = 7, maxTime = 12;  // range of the patience, seconds
  engine::Ref<engine::Slider> timerSlider;
  engine::Ref<engine::Graphic> fillImage;  // the bar's fill, recoloured as patience runs out
  engine::Ref<SpeechBubble> bubble;        // the speech bubble of the customer here; optional
  float remainingTime = 0;
  engine::Color startColor{0, 1, 0, 1};
  engine::Color midColor{1, 0.92156863f, 0.015686275f, 1};
  engine::Color endColor{1, 0, 0, 1};
  bool isEnding = false;  // set only while the expiry is handed to the order controller
  float _randomTime = 0;  // the patience drawn when the box started

  void Fields(engine::FieldVisitor& v) override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Start() override { OnStartSetCustomerTimer(); }
  void Update() override;
  void OnDestroy() override;

  // Draws a new patience and fills the bar with it, in the start colour.
  void OnStartSetCustomerTimer();
  // Colours the bar's fill by its value: start colour, mid colour below maximum / 1.85, end colour
  // at maximum / 2.75 and below.
  void SliderValueChanged(float _value);
  // Waits the current patience again from the start.
  void ResetTimer();

 private:
  int valueListener_ = 0;
};
