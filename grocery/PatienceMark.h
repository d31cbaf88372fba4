#pragma once
// The mark on a customer's patience bar, so that a player who cannot tell its colours apart still
// reads it: nothing while the bar is green, one "!" once it turns yellow, "!!" once it turns red,
// and the fill grows thinner at each step. The mark follows the colour the shop gave the fill,
// whichever controller times the bar (MarketManager or Torvan_CustomerBox), so colour, mark and
// shape never disagree; it is updated at most one frame after the colour changes.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/widgets.h"

class PatienceMark : public engine::Component {
 public:
  enum class Level { Calm, Hurry, Late };

  engine::Ref<engine::GameObject> fill;      // the bar's fill, coloured by the shop
  engine::Ref<engine::GameObject> mark;      // the badge shown at yellow and red
  engine::Ref<engine::Text> markText;        // "!" or "!!"
  float hurryThickness = 0.7f;               // the fill's height at yellow, of its full height
  float lateThickness = 0.45f;               // and at red

  void Fields(engine::FieldVisitor& v) override {
    v.Field("fill", fill);
    v.Field("mark", mark);
    v.Field("markText", markText);
    v.Field("hurryThickness", hurryThickness);
    v.Field("lateThickness", lateThickness);
  }
  void Start() override;
  void Update() override;

  // Red (much more red than green) is late, yellow (red and green) is hurry, anything else calm.
  static Level LevelOf(engine::Color c);
  Level level() const { return level_; }

 private:
  void Show(Level level);
  Level level_ = Level::Calm;
  float fullHeight_ = 0;
};
