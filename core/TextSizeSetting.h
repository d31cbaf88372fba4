#pragma once
// Text size, normal or large: the pause panel's switch (kept in the saved store, normal on a new
// install) sets every text under the given objects (the dialogue box and the panels) to its
// authored size, or to `largeScale` times that size.

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class TextSizeSetting : public engine::Component {
 public:
  engine::Ref<engine::Toggle> toggle;             // on: large
  std::vector<engine::Ref<engine::GameObject>> roots;  // whose texts follow the setting
  float largeScale = 1.2f;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("toggle", toggle);
    v.Field("roots", roots);
    v.Field("largeScale", largeScale);
  }
  void Start() override;
  void OnDestroy() override;

  bool large() const;
  void Apply(bool large);

 private:
  struct Sized {
    float* fontSize;
    float authored;
  };
  void Collect(engine::GameObject* object);
  std::vector<Sized> texts_;
  uint64_t listener_ = 0;
};
