#pragma once
// Picks what a world skeleton plays from its object's animator flags: the first listed flag that
// is true names the animation on track 0, and with none true the idle one plays. Characters
// walk and run this way ("walk" -> "walk", "run" -> "run", otherwise "idle").

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/skeleton/skeleton_animation.h"

namespace engine {

struct FlagAnimation {
  std::string flag;
  std::string animation;
  void Fields(FieldVisitor& v) {
    v.Field("flag", flag);
    v.Field("animation", animation);
  }
};

class SkeletonAnimator : public Component {
 public:
  Ref<Animator> animator;
  Ref<SkeletonAnimation> skeleton;
  // In priority order: running wins over walking.
  std::vector<FlagAnimation> states{{"run", "run"}, {"walk", "walk"}};
  std::string idle = "idle";

  void Fields(FieldVisitor& v) override {
    v.Field("animator", animator);
    v.Field("skeleton", skeleton);
    v.Field("states", states);
    v.Field("idle", idle);
  }
  void Start() override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Update() override;
  const std::string& Playing() const { return playing_; }

 private:
  std::string playing_;
};

}  // namespace engine
