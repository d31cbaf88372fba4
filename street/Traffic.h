#pragma once
// Life on the street: one passer-by at a time walks from one end of the street to the other, and
// one car at a time drives across with a pause between cars. Each crossing starts from a random
// end with a random one of the set, never the one that crossed last (within 101 redraws).

#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"

class AberTransform : public engine::Component {
 public:
  bool isSpawningLeft = false, isSpawningRight = false;
  float aberSpeed = 2.5f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> aberPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("aberSpeed", aberSpeed);
    v.Field("animator", animator);
    v.Field("aberPos", aberPos);
  }
};

class CarTransform : public engine::Component {
 public:
  bool isSpawningLeft = false, isSpawningRight = false;
  float carSpeed = 8;
  engine::Ref<engine::GameObject> carPos;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("carSpeed", carSpeed);
    v.Field("carPos", carPos);
  }
};

// Chooses an index in [0, count) that differs from `last`, drawing again at most 101 times.
int DrawAnotherIndex(engine::World& world, int count, int last);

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
