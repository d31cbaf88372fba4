/*
 * Runs one box's patience as a countdown shown on a slider. Start draws the patience, Update
 * lowers it and writes it to the slider, and the slider's change event recolours the fill. At zero
 * the order controller replaces the order and customer, and the same patience starts over.
 */
#include "grocery/Torvan_CustomerBox.h"

#include "engine/world.h"
#include "grocery/New_CustomerManager.h"

void Torvan_CustomerBox::Fields(engine::FieldVisitor& v) {
  v.Field("itemText", itemText);
  v.Field("Head", Head);
  v.Field("minTime", minTime);
  v.Field("maxTime", maxTime);
  v.Field("timerSlider", timerSlider);
  v.Field("fillImage", fillImage);
  v.Field("bubble", bubble);
  v.Field("startColor", startColor);
  v.Field("midColor", midColor);
  v.Field("endColor", endColor);
  v.Method("OnStartSetCustomerTimer", [this] { OnStartSetCustomerTimer(); });
  v.MethodFloat("SliderValueChanged", [this](float value) { SliderValueChanged(value); });
  v.Method("ResetTimer", [this] { ResetTimer(); });
}

void Torvan_CustomerBox::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (minTime > maxTime) report("/minTime", "the shortest patience is longer than the longest (maxTime)");
  // A patience of 0 would expire on every update and replace the customer each frame.
  if (minTime <= 0) report("/minTime", "a customer's patience must be longer than 0 seconds");
}

void Torvan_CustomerBox::OnStartSetCustomerTimer() {
  _randomTime = world().random.Range(minTime, maxTime);
  remainingTime = _randomTime;
  if (auto* bar = timerSlider.get()) {
    bar->SetMaxValue(_randomTime);
    bar->SetValue(_randomTime);
    // One handler however often a new patience is drawn.
    if (valueListener_ == 0)
      valueListener_ = bar->onValueChanged.AddListener([this](float value) { SliderValueChanged(value); });
  }
  // Set directly, because on the first draw the listener is added only after the bar has been
  // filled.
  if (auto* fill = fillImage.get()) fill->color = startColor;
}

void Torvan_CustomerBox::Update() {
  if (isEnding) return;
  if (remainingTime > 0) {
    remainingTime -= static_cast<float>(world().time.deltaTime);
    if (auto* bar = timerSlider.get()) bar->SetValue(remainingTime);
  }
  if (remainingTime > 0) return;
  // The controller draws a new order and customer for this box; that customer complains.
  isEnding = true;
  // Without a controller the box simply starts its wait again.
  if (auto* manager = New_CustomerManager::Instance) {
    manager->SetCustomerForEndingTime();
    manager->PlayEndingCustomerSound(Torvan_CustomersSounds::CustomerState::AngryLeft);
  }
  isEnding = false;
  remainingTime = _randomTime;  // the same patience again, not a new draw
}

// The limits are fractions of the bar's maximum, so they suit whatever patience was drawn. With a
// maximum of 10 the start colour holds down to about 5.41, the mid colour follows, and from about
// 3.64 down the second test overrides it with the end colour.
void Torvan_CustomerBox::SliderValueChanged(float _value) {
  auto* fill = fillImage.get();
  auto* bar = timerSlider.get();
  if (!fill || !bar) return;
  const float maximum = bar->maxValue;
  fill->color = _value >= maximum / 1.85f ? startColor : midColor;
  if (_value <= maximum / 2.75f) fill->color = endColor;
}

// Only the time is reset; the bar and its colour follow at the next Update.
void Torvan_CustomerBox::ResetTimer() {
  isEnding = false;
  remainingTime = _randomTime;
}

// The listener captures this box, so it must not stay on a slider that outlives it. An id of 0
// means none was added.
void Torvan_CustomerBox::OnDestroy() {
  if (auto* bar = timerSlider.get(); bar && valueListener_ != 0) bar->onValueChanged.RemoveListener(valueListener_);
}
