#pragma once
// The characters each quest brings into the town. When the story moves on, the finished quest's
// characters walk off to the left or right end of the street, follow the player, or vanish once
// the player is far enough away, by that quest's flags.

#include <string>
#include <utility>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class Zemo_CharacterBehaviour : public engine::Component {
 public:
  float speed = 2;
  float runSpeed = 5;
  engine::Ref<engine::Animator> animator;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("runSpeed", runSpeed);
    v.Field("animator", animator);
  }
  void SetBool(const char* name, bool value) {
    if (auto* a = animator.get()) a->SetBool(name, value);
  }
};

class Zemo_CharacterManager : public engine::Component {
 public:
  static inline Zemo_CharacterManager* Instance = nullptr;

  float followDistance = 2.5f;
  float maxDistance = 30;
  bool isLeft = false, isRight = false, isFollowed = false;
  // The two ends of the street (where the passers-by turn round).
  engine::Ref<engine::GameObject> aberLeftPos, aberRightPos;
  std::vector<engine::Ref<Zemo_CharacterBehaviour>> _spawnedCharacter;
  engine::Ref<Zemo_CharacterBehaviour> _character;
  std::vector<engine::Ref<Zemo_CharacterBehaviour>> _previousCharacter;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("followDistance", followDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("aberLeftPos", aberLeftPos);
    v.Field("aberRightPos", aberRightPos);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Update() override;

  void SpawnCharacter();
  void CheckVisibility();
  void GoLeft() { Walk(aberLeftPos.get(), 180); }
  void GoRight() { Walk(aberRightPos.get(), 0); }
  void Follow();

 private:
  void Walk(const engine::GameObject* end, float facing);
  // The character made from `templatePath` who still stands in the street, or null.
  Zemo_CharacterBehaviour* InStreet(const std::string& templatePath) const;
  // Every character made in this scene, with the template he was made from.
  std::vector<std::pair<std::string, engine::Ref<Zemo_CharacterBehaviour>>> made_;
};
