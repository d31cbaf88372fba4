#include "town/Pause_GamePlay.h"

#include <utility>

#include "town/GameManager.h"
#include "town/Menu.h"
#include "core/SceneNames.h"
#include "engine/world.h"
#include "story/DialogueHistory.h"

namespace {
// The desktop's Escape and the phone's back button.
bool BackPressed(engine::World& w) { return w.input.keyPressedThisFrame("Escape") || w.input.keyPressedThisFrame("Back"); }
}  // namespace

bool Pause_GamePlay::Leaving() const {
  auto* gm = GameManager::Instance;
  return gm ? gm->Leaving() : leaving_;
}

void Pause_GamePlay::Update() {
  if (!BackPressed(world()) || Leaving()) return;
  // One press does one thing: the history (over the pause panel it came from) leaves it to us.
  if (auto* history = world().FindFirst<DialogueHistory>(); history && history->isOpen()) {
    history->Close();
    return;
  }
  if (pauseBG && pauseBG->activeSelf()) {
    Resume();
    return;
  }
  for (auto it = closeButtons.rbegin(); it != closeButtons.rend(); ++it) {
    auto* button = it->get();
    if (!button || !button->gameObject()->activeInHierarchy()) continue;
    button->onClick.Invoke();
    return;
  }
  Pause();
}

void Pause_GamePlay::OnApplicationPause(bool paused) {
  if (paused && !(pauseBG && pauseBG->activeSelf())) ShowPanel();
}

void Pause_GamePlay::ShowPanel() {
  if (auto* p = pauseBG.get()) p->SetActive(true);
  world().time.timeScale = 0;
}

void Pause_GamePlay::Pause() {
  // Pausing now would stop game time, and with it the fade and the wait before the load.
  if (Leaving()) return;
  ShowPanel();
  if (auto* gm = GameManager::Instance)
    if (auto* s = gm->SFX_AudioSource.get()) s->Play();
}

void Pause_GamePlay::Resume() {
  if (auto* p = pauseBG.get()) p->SetActive(false);
  world().time.timeScale = 1;
}

void Pause_GamePlay::BackToMenu() {
  // One press leaves once: a second press (of this control or of the way to the shop) would
  // start a second fade and a second load.
  auto* gm = GameManager::Instance;
  if (gm ? !gm->BeginLeaving() : std::exchange(leaving_, true)) return;
  if (gm) gm->FadeToBlack();
  StartRoutine(LoadMenuAfterFade());
  world().time.timeScale = 1;
}

engine::Routine Pause_GamePlay::LoadMenuAfterFade() {
  co_await engine::WaitSeconds(2);
  world().LoadScene(SceneNames::kMenu);
}

void SettingPart::Update() {
  if (SettingPanel && SettingPanel->activeSelf() &&
      (world().input.keyPressedThisFrame("Escape") || world().input.keyPressedThisFrame("Back")))
    CloseSettingPanel();
}

void SettingPart::OpenSettingPanel() {
  if (auto* p = SettingPanel.get()) p->SetActive(true);
  if (auto* m = Menu::Instance)
    if (auto* s = m->UIClick_1_Source.get()) s->Play();
}

void SettingPart::CloseSettingPanel() {
  if (auto* p = SettingPanel.get()) p->SetActive(false);
}
