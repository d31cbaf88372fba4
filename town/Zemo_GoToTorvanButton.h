#pragma once
// The town's shop button: it goes straight to work, as the work panel's go button does.

#include "engine/component.h"

class Zemo_GoToTorvanButton : public engine::Component {
 public:
  void Fields(engine::FieldVisitor& v) override {
    v.Method("GoToTorvan", [this] { GoToTorvan(); });
  }
  void GoToTorvan();
};
