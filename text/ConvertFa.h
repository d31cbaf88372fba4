#pragma once
// Converts the Persian text typed into a scene's plain text widget once, when it starts: the
// Text widget on the same object gets Fa::faConvert of its own text (shaped letters in
// visual order, Arabic-Indic digits), ready to be drawn left to right.

#include "engine/component.h"

class ConvertFa : public engine::Component {
 public:
  void Start() override;
};
