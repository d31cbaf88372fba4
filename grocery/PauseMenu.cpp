#include "grocery/PauseMenu.h"

#include "engine/world.h"
#include "grocery/ShiftEnd.h"
#include "grocery/Timer.h"
#include "grocery/Torvan_GameOver.h"
#include "grocery/Tutorial_Torvan.h"

namespace {
bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
Torvan_GameOver* ResultPageOf(engine::World& w) {
  if (auto* clock = ShiftClock(w))
    if (auto* page = clock->gameOver_Page.get()) return page;
  return w.FindFirst<Torvan_GameOver>();
}
}  // namespace

void PauseMenu::CheckContent(const std::function<void(const std::string&, const std::string&)>& report) {
  if (homeSceneIndex < 0 || homeSceneIndex >= static_cast<int>(world().BuildList().size()))
    report("/homeSceneIndex", "no scene has build index " + std::to_string(homeSceneIndex));
}

void PauseMenu::Update() {
  auto& input = world().input;
  if (!input.keyPressedThisFrame("Escape") && !input.keyPressedThisFrame("Back")) return;
  // Back closes what is on top: the tutorial first, then the pause panel; once the result page is
  // up, its own return control is the way on.
  auto* page = ResultPageOf(world());
  if (page && page->resultShown()) return;
  if (auto* tutorial = world().FindFirst<Tutorial_Torvan>(); tutorial && Shown(tutorial->torvanPanel)) {
    tutorial->EndTutorial();
    return;
  }
  if (Shown(pauseMenu))
    Resume();
  else
    Pause();
}

void PauseMenu::OnApplicationPause(bool paused) {
  if (!paused || Shown(pauseMenu) || leaving_) return;
  auto* page = ResultPageOf(world());
  if (page && page->resultShown()) return;
  Pause();
}

void PauseMenu::Pause() {
  if (auto* p = pauseMenu.get()) p->SetActive(true);
  world().time.timeScale = 0;
  if (auto* clock = ShiftClock(world())) clock->PauseTickTick();
}

void PauseMenu::Resume() {
  if (auto* p = pauseMenu.get()) p->SetActive(false);
  world().time.timeScale = 1;
  if (auto* clock = ShiftClock(world())) clock->OnPauseTickTick();
}

void PauseMenu::EndDay() {
  EndShiftOrders(world());
  auto* page = ResultPageOf(world());
  if (page) page->ShowCoin();
  // The day is over: the clock stops (no closing bell later), the pause panel gives way to the
  // result page, which pays what was earned. Game time stays stopped until its return control.
  if (auto* clock = ShiftClock(world())) {
    clock->isCounting = false;
    if (auto* tick = clock->TickTickSoundEffect.get()) tick->Stop();
  }
  if (auto* p = pauseMenu.get()) p->SetActive(false);
  if (page) page->ResultPage();
}

void PauseMenu::Home(int sceneID) {
  if (leaving_) return;
  leaving_ = true;
  if (auto* page = ResultPageOf(world())) page->PayShiftOnce();
  world().time.timeScale = 1;
  world().LoadScene(sceneID);
}
