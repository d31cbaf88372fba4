#include "town/LeaveConfirm.h"

#include "town/Menu.h"
#include "engine/world.h"

namespace {
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

void LeaveConfirm::Update() {
  auto& input = world().input;
  if (!input.keyPressedThisFrame("Back") && !input.keyPressedThisFrame("Escape")) return;
  if (Shown(confirmPanel)) {
    Stay();
    return;
  }
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (!Shown(*it)) continue;
    // The episode picker closes the menu's own way (its sound, its hint put away).
    if (auto* menu = Menu::Instance; menu && menu->episodeSection == *it)
      menu->CloseEpisodeSection();
    else
      (*it)->SetActive(false);
    return;
  }
  if (auto* p = confirmPanel.get()) p->SetActive(true);
}

void LeaveConfirm::Leave() {
  // The store commits on the way out, as on any quit.
  world().quitRequested = true;
}

void LeaveConfirm::Stay() {
  if (auto* p = confirmPanel.get()) p->SetActive(false);
}
