#pragma once
// The shop's pause menu: stops and resumes game time (the ticking of the last seconds keeps its
// place), ends the day early, or leaves for another scene. Escape on the desktop and Back on a
// phone open and close it.

#include "engine/component.h"
#include "engine/gameobject.h"

class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseMenu;
  // The build index that the panel's home control leaves for (a scene event carries no argument).
  int homeSceneIndex = 1;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("pauseMenu", pauseMenu);
    v.Field("homeSceneIndex", homeSceneIndex);
    v.Method("Pause", [this] { Pause(); });
    v.Method("Resume", [this] { Resume(); });
    v.Method("EndDay", [this] { EndDay(); });
    v.Method("Home", [this] { Home(homeSceneIndex); });
  }
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Update() override;
  // Leaving for the background pauses the shift unless its day is over; coming back leaves the
  // pause menu up.
  void OnApplicationPause(bool paused) override;

  void Pause();
  void Resume();
  // Ends the shift now: the customers fall silent and the result page opens with what was earned.
  void EndDay();
  // Leaves for the scene with this build index; coins earned so far are paid first.
  void Home(int sceneID);

 private:
  bool leaving_ = false;
};
