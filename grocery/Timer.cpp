/*
 * Runs the shift from countdown to result page. While isCounting is set, Update lowers timeValue,
 * starts the ticking once inside the last seconds, and at zero rings the bell once and ends the
 * orders. The pause menu calls PauseTickTick and OnPauseTickTick as a pair around a pause, with
 * whenPaused carrying the sound's place between them.
 */
#include "grocery/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/world.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Torvan_GameOver.h"
#include "text/Numbers.h"

void Timer::Fields(engine::FieldVisitor& v) {
  v.Field("timeValue", timeValue);
  v.Field("timerText", timerText);
  v.Field("animator", animator);
  v.Field("lastSecondsValue", lastSecondsValue);
  v.Field("gameOver_Page", gameOver_Page);
  v.Field("TickTickSoundEffect", TickTickSoundEffect);
  v.Field("BellSoundEffect", BellSoundEffect);
}

void Timer::Update() {
  if (!isCounting) return;
  timeValue -= static_cast<float>(world().time.deltaTime);
  if (timeValue > 0 && !isTicking) TimerAnimations();
  if (timeValue <= 0) {
    // Clamped before display; isCounting stays set, so this branch runs again on later frames.
    timeValue = 0;
    Belling();
  }
  DisplayTime(timeValue);
  if (timeValue <= 0) {
    if (auto* a = animator.get()) a->SetBool("LastSeconds", false);
    // Keeps the customers silent on every frame after the end.
    EndShiftOrders(world());
  }
}

std::string Timer::FormatTime(float timeToDisplay) {
  double t = std::max(0.0, static_cast<double>(timeToDisplay));
  long minutes = static_cast<long>(std::floor(t / 60));
  // Fractions are cut off: 125.9 gives "02 : 05", and the last 0.9 s already reads "00 : 00".
  long seconds = static_cast<long>(std::floor(std::fmod(t, 60)));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld : %02ld", minutes, seconds);
  return text;
}

void Timer::DisplayTime(float timeToDisplay) {
  if (auto* t = timerText.get()) t->text = PersianDigits(FormatTime(timeToDisplay));
}

void Timer::TimerAnimations() {
  // isTicking, set below, keeps Update from calling this again and restarting the sound.
  if (!(lastSecondsValue > timeValue)) return;
  if (auto* a = animator.get()) a->SetBool("LastSeconds", true);
  isTicking = true;
  if (auto* s = TickTickSoundEffect.get()) s->Play();
}

void Timer::Belling() {
  // Update comes here every frame after zero; without this guard each would start another
  // AfterDing.
  if (isBelling) return;
  isBelling = true;
  // The ticking belongs to the last seconds; the bell closes them.
  if (auto* s = TickTickSoundEffect.get()) s->Stop();
  if (auto* s = BellSoundEffect.get()) s->Play();
  StartRoutine(AfterDing());
}

engine::Routine Timer::AfterDing() {
  co_await engine::WaitSeconds(2);
  if (auto* page = gameOver_Page.get()) page->ResultPage();
}

void Timer::PauseTickTick() {
  auto* s = TickTickSoundEffect.get();
  if (!s) return;
  // Read before Stop, so that the place is kept for OnPauseTickTick.
  whenPaused = s->time();
  s->Stop();
}

void Timer::OnPauseTickTick() {
  auto* s = TickTickSoundEffect.get();
  if (!s) return;
  s->SetTime(whenPaused);
  // The ticking goes on only inside the last seconds of a shift that has not rung out.
  if (timeValue <= lastSecondsValue && !isBelling) {
    s->Play();
    // Set again so the sound continues from whenPaused even if Play rewinds it.
    s->SetTime(whenPaused);
  }
}
