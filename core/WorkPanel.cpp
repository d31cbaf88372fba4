/*
 * Opening and closing only toggle the panel object; going to work starts the fade and the routine
 * that loads the scene, whatever the panel's state.
 */
#include "core/WorkPanel.h"

#include "core/GameManager.h"
#include "engine/world.h"

void WorkPanel::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (world().BuildIndexOf(shopScene) < 0)
    report("/shopScene", "the game loads \"" + shopScene + "\", which is not listed in scenes/build.json");
}

void WorkPanel::OpenWorkPanel() {
  if (auto* p = workPanel.get()) p->SetActive(true);
  // The click is played by the game manager's player, so without a manager the panel opens
  // silently.
  if (auto* gm = GameManager::Instance)
    if (auto* click = gm->SFX_AudioSource.get()) click->Play();
}

void WorkPanel::GoToWork() {
  if (auto* gm = GameManager::Instance) gm->FadeToBlack();
  StartRoutine(LoadTorvan());
}

void WorkPanel::CancelPanel() {
  if (auto* p = workPanel.get()) p->SetActive(false);
}

engine::Routine WorkPanel::LoadTorvan() {
  co_await engine::WaitSeconds(2);
  world().LoadScene(shopScene);
}
