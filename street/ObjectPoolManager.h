#pragma once
// A pool of inactive copies of one object: made hidden when the pool starts, handed out by
// GetPooledObjects (the first copy that is not shown), and given back by hiding it again.

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"

class ObjectPoolManager : public engine::Component {
 public:
  static inline ObjectPoolManager* Instance = nullptr;

  std::vector<engine::Ref<engine::GameObject>> pooledObjects;
  int amountToPool = 25;
  engine::Ref<engine::GameObject> _interactObject;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("pooledObjects", pooledObjects);
    v.Field("amountToPool", amountToPool);
    v.Field("_interactObject", _interactObject);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;
  // The first kept copy that is not shown, or null when all are in use (or gone).
  engine::GameObject* GetPooledObjects() const;
};
