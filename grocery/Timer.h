#pragma once
// The shift clock: counts the shift down as "MM : SS", ticks through the last seconds, rings the
// bell at zero and opens the result page two seconds of game time later.

#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/widgets.h"

class Torvan_GameOver;

class Timer : public engine::Component {
 public:
  float timeValue = 120;  // seconds left; the scene's value is the shift's length
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::Animator> animator;  // "LastSeconds"
  float lastSecondsValue = 10;
  float whenPaused = 0;
  bool isCounting = false;
  bool isTicking = false;
  bool isBelling = false;
  engine::Ref<Torvan_GameOver> gameOver_Page;
  engine::Ref<engine::AudioSource> TickTickSoundEffect;
  engine::Ref<engine::AudioSource> BellSoundEffect;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override { DisplayTime(timeValue); }
  void Update() override;

  // "MM : SS" of a number of seconds; negative counts as 0.
  static std::string FormatTime(float timeToDisplay);
  void DisplayTime(float timeToDisplay);
  void TimerAnimations();
  void Belling();
  engine::Routine AfterDing();
  void PauseTickTick();
  void OnPauseTickTick();
};
