#pragma once
// The pointer that floats over the grocery shop. A tap walks the player there and the work panel
// opens on arrival; a tap that lands on the on-screen layer belongs to that layer and is ignored.

#include "engine/component.h"

class ClickableWorkPointer : public engine::Component {
 public:
  void OnClick() override;
};
