#pragma once
// The work panel: it offers a shift in the grocery shop. Going to work fades the town to black and
// loads the shop scene two seconds later. The component sits on an object that stays shown, apart
// from the panel it shows and hides, so that the load still happens when the panel is closed or
// was never opened (the quest point and the town's shop button go to work directly).

#include <string>

#include "core/SceneNames.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class WorkPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> workPanel;
  // The scene a shift is played in.
  std::string shopScene = SceneNames::kTorvan;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("workPanel", workPanel);
    v.Field("shopScene", shopScene);
    v.Method("OpenWorkPanel", [this] { OpenWorkPanel(); });
    v.Method("GoToWork", [this] { GoToWork(); });
    v.Method("CancelPanel", [this] { CancelPanel(); });
  }
  // The shop scene must be in the scene list, as every scene the code loads by name.
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;

  void OpenWorkPanel();
  void GoToWork();
  void CancelPanel();
  engine::Routine LoadTorvan();

 private:
  bool leaving_ = false;  // the way out when the town has no controller
};
