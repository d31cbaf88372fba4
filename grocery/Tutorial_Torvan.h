#pragma once
// The first-shift tutorial: a panel that opens one second into a visit of the shop and stops the
// shift until the player closes it; once closed, it stays away on this device.

#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class Tutorial_Torvan : public engine::Component {
 public:
  engine::Ref<engine::GameObject> torvanPanel;
  engine::Ref<engine::AudioSource> uiClick_Source;
  std::string tutorialKey;  // set from the scene's name when the tutorial starts

  void Fields(engine::FieldVisitor& v) override {
    v.Field("torvanPanel", torvanPanel);
    v.Field("uiClick_Source", uiClick_Source);
    v.Method("EndTutorial", [this] { EndTutorial(); });
  }
  void Start() override;
  engine::Routine TorvanTutorial();
  void EndTutorial();
};
