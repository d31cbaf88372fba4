#include "town/WorkPanel.h"

#include <utility>

#include "core/TownListener.h"
#include "engine/world.h"

void WorkPanel::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (world().BuildIndexOf(shopScene) < 0)
    report("/shopScene", "the game loads \"" + shopScene + "\", which is not listed in scenes/build.json");
}

void WorkPanel::OpenWorkPanel() {
  if (auto* p = workPanel.get()) p->SetActive(true);
  if (TownListener* town = TownListener::Current()) town->PlayClick();
}

void WorkPanel::GoToWork() {
  // One press goes once: a second press (of any way to work, or of the way to the menu) would
  // start a second fade and a second load.
  TownListener* town = TownListener::Current();
  if (town ? !town->BeginLeaving() : std::exchange(leaving_, true)) return;
  if (town) town->FadeToBlack();
  StartRoutine(LoadTorvan());
}

void WorkPanel::CancelPanel() {
  if (auto* p = workPanel.get()) p->SetActive(false);
}

engine::Routine WorkPanel::LoadTorvan() {
  co_await engine::WaitSeconds(2);
  world().LoadScene(shopScene);
}
