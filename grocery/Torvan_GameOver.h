#pragma once
// The result page of a shift: shows the shift's coins, plays the winning sound and pays the coins
// into the wallet, once per shift; its return control fades to black and goes back to the town.

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class Torvan_GameOver : public engine::Component {
 public:
  float fadeDuration = 1;
  engine::Ref<engine::GameObject> resultPage;
  engine::Ref<engine::AudioSource> winningSoundEffect;
  engine::Ref<engine::GameObject> customersPanel;
  engine::Ref<engine::Image> blackScreen;
  engine::Ref<engine::Text> coinText;

  void Fields(engine::FieldVisitor& v) override;

  // Opens the result page and pays the shift; a second call changes nothing.
  void ResultPage();
  void ShowCoin();
  // Pays the shift's coins into the wallet unless this shift has been paid, and commits the store
  // so that a paid shift survives a crash. True when it paid now.
  bool PayShiftOnce();
  void ReturnToGameplayScene();
  void FadeToBlack() { StartRoutine(FadeBlackScreenToStart()); }
  engine::Routine FadeBlackScreenToStart();
  engine::Routine BackToGameplayAfterFading();

  bool resultShown() const { return resultShown_; }
  bool paid() const { return paid_; }

 private:
  bool resultShown_ = false;
  bool paid_ = false;
  bool returning_ = false;
};
