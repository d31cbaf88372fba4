#pragma once
// The town's pause panel: stops game time, and can go back to the menu. Escape or Back closes the
// panel on top first (the history, the pause panel, then the last shown of `closeButtons`) and
// pauses only with none open. The settings panel of the menu opens and closes with SettingPart.

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class Pause_GamePlay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseBG;
  // The close control of each panel Back closes, from bottom to top. A panel is open while its
  // control shows; Back presses it, so the panel closes with whatever its own button does.
  std::vector<engine::Ref<engine::Button>> closeButtons;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("pauseBG", pauseBG);
    v.Field("closeButtons", closeButtons);
    v.Method("Pause", [this] { Pause(); });
    v.Method("Resume", [this] { Resume(); });
    v.Method("BackToMenu", [this] { BackToMenu(); });
  }
  void Update() override;
  // Leaving for the background puts the panel up (silently); coming back leaves it up.
  void OnApplicationPause(bool paused) override;
  void Pause();
  void Resume();
  void BackToMenu();

 private:
  void ShowPanel();
  // The town is on its way to another scene: the fade and the load run on, untouched.
  bool Leaving() const;
  engine::Routine LoadMenuAfterFade();
  bool leaving_ = false;  // the way out when the town has no controller
};

class SettingPart : public engine::Component {
 public:
  engine::Ref<engine::GameObject> SettingPanel;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("SettingPanel", SettingPanel);
    v.Method("OpenSettingPanel", [this] { OpenSettingPanel(); });
    v.Method("CloseSettingPanel", [this] { CloseSettingPanel(); });
  }
  void Update() override;
  void OpenSettingPanel();
  void CloseSettingPanel();
};
