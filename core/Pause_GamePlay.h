#pragma once
// The town's pause panel: stops game time, and can go back to the menu. The settings panel of the
// menu opens and closes with SettingPart.

#include "engine/component.h"
#include "engine/gameobject.h"

class Pause_GamePlay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseBG;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("pauseBG", pauseBG);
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
  engine::Routine LoadMenuAfterFade();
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
