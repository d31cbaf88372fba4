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
