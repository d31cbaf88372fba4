#pragma once
// Arrows at the screen's edges that point to the current quest (and to the street delivery
// point) while it is out of view, drawn larger the closer the player is.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class Zemo_QuestPointerShower : public engine::Component {
 public:
  static inline Zemo_QuestPointerShower* Instance = nullptr;

  engine::Ref<engine::Image> rightCircle, leftCircle;
  engine::Ref<engine::Image> rightCircleGameplay, leftCircleGameplay;
  float maxSize = 1.2f;
  float minSize = 0.6f;
  float maxDistance = 60;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("rightCircle", rightCircle);
    v.Field("leftCircle", leftCircle);
    v.Field("rightCircleGameplay", rightCircleGameplay);
    v.Field("leftCircleGameplay", leftCircleGameplay);
    v.Field("maxSize", maxSize);
    v.Field("minSize", minSize);
    v.Field("maxDistance", maxDistance);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override { HideCircles(); }
  void Update() override;

  void ActivateRightCircle() { Show(rightCircle, leftCircle); }
  void ActivateLeftCircle() { Show(leftCircle, rightCircle); }
  void HideCircles() { Show(nullptr, rightCircle, leftCircle); }
  void ActivateRightCircleGameplay() { Show(rightCircleGameplay, leftCircleGameplay); }
  void ActivateLeftCircleGameplay() { Show(leftCircleGameplay, rightCircleGameplay); }
  void HideGameplayCircles() { Show(nullptr, rightCircleGameplay, leftCircleGameplay); }

  bool rightGameplayShown() const { return rightCircleGameplay && rightCircleGameplay->gameObject()->activeSelf(); }
  // The scale of an arrow for a player this far from its target.
  float SizeFor(float distance) const;

 private:
  void Show(const engine::Ref<engine::Image>& shown, const engine::Ref<engine::Image>& hidden);
  void Show(std::nullptr_t, const engine::Ref<engine::Image>& a, const engine::Ref<engine::Image>& b);
  // Points one pair of arrows at a target; false when the target is on screen.
  bool Point(engine::Vec3 target, const engine::Ref<engine::Image>& right, const engine::Ref<engine::Image>& left,
             bool gameplay);
};
