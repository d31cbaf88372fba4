#include "grocery/Tutorial_Torvan.h"

#include "core/SavedState.h"
#include "engine/world.h"
#include "grocery/Torvan_GameOver.h"

void Tutorial_Torvan::Start() {
  const auto* scene = world().ActiveScene();
  const std::string name = scene ? scene->name : std::string();
  tutorialKey = name + SavedState::kTutorialSuffix;
  if (SavedState::ReadTutorialFlag(world().store, name)) {
    if (auto* p = torvanPanel.get()) p->SetActive(false);
    return;
  }
  StartRoutine(TorvanTutorial());
}

engine::Routine Tutorial_Torvan::TorvanTutorial() {
  co_await engine::WaitSeconds(1);
  // A day ended in that first second (from the pause menu) needs no tutorial: stopping game time
  // over the result page would hold the way back to the town. It shows on the next visit.
  if (auto* page = world().FindFirst<Torvan_GameOver>(); page && page->resultShown()) co_return;
  if (auto* p = torvanPanel.get()) p->SetActive(true);
  world().time.timeScale = 0;
}

void Tutorial_Torvan::EndTutorial() {
  if (auto* s = uiClick_Source.get()) s->Play();
  if (auto* p = torvanPanel.get()) p->SetActive(false);
  world().time.timeScale = 1;
  world().store.SetInt(tutorialKey, 1);
}
