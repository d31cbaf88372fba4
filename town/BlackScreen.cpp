/*
 * Sets the image's opacity once a frame from the game time passed so far, looking the image up
 * again after each wait because it may be gone by then.
 */
#include "town/BlackScreen.h"

#include "engine/gameobject.h"
#include "engine/world.h"

engine::Routine RaiseBlackScreen(engine::World& world, engine::Ref<engine::Image> screen, float duration) {
  auto* b = screen.get();
  if (!b) co_return;
  b->gameObject()->SetActive(true);
  engine::Color c = b->color;
  double elapsed = 0;
  while (elapsed < duration) {
    elapsed += world.time.deltaTime;
    if (auto* s = screen.get()) s->color = {c.r, c.g, c.b, engine::Clamp01(static_cast<float>(elapsed / duration))};
    co_await engine::NextFrame();
  }
}
