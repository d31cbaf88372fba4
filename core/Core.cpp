/*
 * Runs a single routine from Start: wait, fade the main image and the sub-images together, hide
 * the main image, then load the menu. The images are looked up again on each frame, so one that
 * disappears during the fade is skipped.
 */
#include "core/Core.h"

#include "core/SceneNames.h"

#include "engine/gameobject.h"
#include "engine/world.h"

void Core::Start() { StartRoutine(FadeSplash()); }

engine::Routine Core::FadeSplash() {
  co_await engine::WaitSeconds(2);
  if (auto* splash = mainSplashScreen.get()) splash->gameObject()->SetActive(true);
  // The main image's alpha is the starting point for the sub-images too, whatever their own was.
  float startAlpha = mainSplashScreen ? mainSplashScreen->color.a : 1;
  double progress = 0;
  // A zero or negative duration fades in one step rather than dividing by zero.
  double rate = fadeSplashDuration > 0 ? 1.0 / fadeSplashDuration : 0;
  while (progress < 1) {
    progress = rate > 0 ? progress + rate * world().time.deltaTime : 1;
    // The last frame usually overshoots, say from 0.95 to 1.05; the clamp keeps alpha from going
    // below 0.
    float alpha = engine::Lerp(startAlpha, 0, engine::Clamp01(static_cast<float>(progress)));
    if (auto* splash = mainSplashScreen.get()) splash->SetAlpha(alpha);
    for (auto& image : subImages)
      if (auto* g = image.get()) g->SetAlpha(alpha);
    co_await engine::NextFrame();
  }
  if (auto* splash = mainSplashScreen.get()) splash->gameObject()->SetActive(false);
  world().LoadScene(SceneNames::kMenu, engine::LoadMode::Additive);
}
