#pragma once
// Life on the street: one passer-by at a time walks from one end of the street to the other, and
// one car at a time drives across with a pause between cars. Each crossing starts from a random
// end with a random one of the set, never the one that crossed last (within 101 redraws).
//
// Passers-by ("Aber") and cars share one crossing: StreetCrossing chooses the next mover, starts
// it at a random end and steps it to the other. AberManager and CarManager keep what differs (a
// walk animation; a pause between cars) and the fields their scenes bind.

#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"

// One that crosses the street: which end it started from, and the object that moves.
class StreetMover : public engine::Component {
 public:
  bool isSpawningLeft = false, isSpawningRight = false;
  virtual float Speed() const = 0;
  virtual engine::GameObject* Moved() const = 0;
};

class AberTransform : public StreetMover {
 public:
  float aberSpeed = 2.5f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> aberPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("aberSpeed", aberSpeed);
    v.Field("animator", animator);
    v.Field("aberPos", aberPos);
  }
  float Speed() const override { return aberSpeed; }
  engine::GameObject* Moved() const override { return aberPos.get(); }
};

class CarTransform : public StreetMover {
 public:
  float carSpeed = 8;
  engine::Ref<engine::GameObject> carPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("carSpeed", carSpeed);
    v.Field("carPos", carPos);
  }
  float Speed() const override { return carSpeed; }
  engine::GameObject* Moved() const override { return carPos.get(); }
};

// Chooses an index in [0, count) that differs from `last` (within engine::kMostRedraws redraws).
int DrawAnotherIndex(engine::World& world, int count, int last);

// The crossing both kinds of mover make, between a left and a right end of the street.
class StreetCrossing {
 public:
  StreetCrossing(engine::World& world, const engine::GameObject* leftEnd, const engine::GameObject* rightEnd)
      : world_(world), left_(leftEnd), right_(rightEnd) {}
  // Shows `mover` at a random end, turned to `turnFromLeft` or `turnFromRight` degrees; false
  // (and nothing changed) when the mover or an end is missing.
  bool Start(StreetMover& mover, float turnFromLeft, float turnFromRight) const;
  struct Step {
    bool underWay = false;  // it had a far end to go to, and went a step
    bool atAnEnd = false;   // it stands on an end now
  };
  // Moves `mover` toward the end it did not start from, at its speed over `seconds`.
  Step Advance(StreetMover& mover, float seconds) const;
  // The crossing is over: the mover is hidden and starts from no end.
  static void End(StreetMover& mover);

 private:
  engine::World& world_;
  const engine::GameObject* left_;
  const engine::GameObject* right_;
};

class AberManager : public engine::Component {
 public:
  static inline AberManager* Instance = nullptr;
  // The first step of a crossing waits this long after the town opens.
  static constexpr double kStartDelay = 2.5;

  engine::Ref<engine::GameObject> aberLeftPos, aberRightPos;
  std::vector<engine::Ref<AberTransform>> aberTransform;
  int lastAber = 0;
  engine::Ref<AberTransform> selectedCharacter;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("aberLeftPos", aberLeftPos);
    v.Field("aberRightPos", aberRightPos);
    v.Field("aberTransform", aberTransform);
    v.Method("SelectCharacterRandomly", [this] { SelectCharacterRandomly(); });
    v.Method("SpawnCharacter", [this] { SpawnCharacter(); });
    v.Method("Move", [this] { Move(); });
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;
  void Update() override;
  void SelectCharacterRandomly();
  void SpawnCharacter();
  void Move();

 private:
  double startAt_ = 0;
};

class CarManager : public engine::Component {
 public:
  static inline CarManager* Instance = nullptr;
  static constexpr double kStartDelay = 7;

  bool isMoving = false;
  float elapsedTime = 0;
  float delayTime = 6;
  engine::Ref<engine::GameObject> carLeftPos, carRightPos;
  std::vector<engine::Ref<CarTransform>> carTransform;
  int lastCar = 0;
  engine::Ref<CarTransform> selectedCar;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("delayTime", delayTime);
    v.Field("carLeftPos", carLeftPos);
    v.Field("carRightPos", carRightPos);
    v.Field("carTransform", carTransform);
    v.Method("SelectCarRandomly", [this] { SelectCarRandomly(); });
    v.Method("SpawnCar", [this] { SpawnCar(); });
    v.Method("Move", [this] { Move(); });
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;
  void Update() override;
  void SelectCarRandomly();
  void SpawnCar();
  void Move();

 private:
  double startAt_ = 0;
};
