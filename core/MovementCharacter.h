#pragma once
// The character record of the movement part (scene type "Character"): which passer-by it is, its
// object and its skeletal portrait. It carries data only; nothing in the game reads it. The C++
// name differs from the scene name because `Character` is already the dialogue speakers'
// enumeration.

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/skeleton/skeleton_graphic.h"

class MovementCharacter : public engine::Component {
 public:
  enum class Characters { Aber1 = 0, Aber2 = 1, Aber3 = 2, Aber4 = 3 };

  Characters _name = Characters::Aber1;
  engine::Ref<engine::GameObject> _charObj;
  engine::Ref<engine::SkeletonGraphic> _skeletonGraphic;

  void Fields(engine::FieldVisitor& v) override;
};

template <>
struct engine::EnumNames<MovementCharacter::Characters> {
  static constexpr const char* list[] = {"Aber1", "Aber2", "Aber3", "Aber4"};
  static constexpr std::span<const char* const> names{list};
};

inline void MovementCharacter::Fields(engine::FieldVisitor& v) {
  v.Field("_name", _name);
  v.Field("_charObj", _charObj);
  v.Field("_skeletonGraphic", _skeletonGraphic);
}
