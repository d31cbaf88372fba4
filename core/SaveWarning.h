#pragma once
// Tells the player, once a run, that the game cannot be saved: the first time the store fails to
// write (a read-only or full data folder), `notice` is shown for `showSeconds` of real time.
// The game plays on; what is not saved is kept in memory and written again at the next save.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/routine.h"

class SaveWarning : public engine::Component {
 public:
  engine::Ref<engine::GameObject> notice;
  float showSeconds = 6;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine Show();
  bool told_ = false;
};
