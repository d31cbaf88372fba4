#pragma once
// Named boolean parameters that drive an object's animation ("walk", "run", "isOpen", ...).
// The game sets them; drawing and tests read them. `parameters` in a scene file lists the
// names the controller knows, with their starting values.

#include <map>
#include <string>

#include "engine/component.h"

namespace engine {

struct AnimatorParameter {
  std::string name;
  bool value = false;
  void Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
  }
};

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;

  void Fields(FieldVisitor& v) override { v.Field("parameters", parameters); }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Game time at which a parameter last changed (for animations that play on a change).
  double ChangedAt(const std::string& name) const;

 private:
  std::map<std::string, double> changedAt_;
};

}  // namespace engine

namespace engine {

// Shows or hides an on-screen group by two flags of an animator, sliding it by `hiddenOffset`
// (reference pixels) over `duration` seconds of real time: the show flag brings it in, the hide
// flag takes it away (the hide flag wins when both are set). Dialogue boxes and the movement
// controls are driven this way.
class FlagPanel : public Component {
 public:
  Ref<Animator> animator;
  std::string showFlag = "Appear";
  std::string hideFlag = "Disappear";
  Vec2 hiddenOffset{0, 600};
  float duration = 0.25f;
  bool startShown = true;

  void Fields(FieldVisitor& v) override {
    v.Field("animator", animator);
    v.Field("showFlag", showFlag);
    v.Field("hideFlag", hideFlag);
    v.Field("hiddenOffset", hiddenOffset);
    v.Field("duration", duration);
    v.Field("startShown", startShown);
  }
  void Start() override;
  void Update() override;
  bool Shown() const { return target_; }
  float Progress() const { return progress_; }

 private:
  Vec2 base_;
  bool target_ = true;
  float progress_ = 1;
};

}  // namespace engine
