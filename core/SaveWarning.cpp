#include "core/SaveWarning.h"

#include "engine/world.h"

void SaveWarning::Fields(engine::FieldVisitor& v) {
  v.Field("notice", notice);
  v.Field("showSeconds", showSeconds);
}

void SaveWarning::Start() {
  if (auto* n = notice.get()) n->SetActive(false);
}

void SaveWarning::Update() {
  if (told_ || !world().store.SaveFailed()) return;
  told_ = true;
  StartRoutine(Show());
}

engine::Routine SaveWarning::Show() {
  if (auto* n = notice.get()) n->SetActive(true);
  // Real time: the notice also goes away while the game is paused.
  co_await engine::WaitRealSeconds(showSeconds);
  if (auto* n = notice.get()) n->SetActive(false);
}
