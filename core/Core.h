#pragma once
// The splash scene's controller: after 2 seconds the splash fades out over fadeSplashDuration,
// then "Menu" is added to the open scenes (the splash scene stays loaded).

#include <vector>

#include "engine/component.h"
#include "engine/widgets.h"

class Core : public engine::Component {
 public:
  static inline Core* Instance = nullptr;

  engine::Ref<engine::Graphic> mainSplashScreen;
  std::vector<engine::Ref<engine::Graphic>> subImages;
  float fadeSplashDuration = 1;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("mainSplashScreen", mainSplashScreen);
    v.Field("subImages", subImages);
    v.Field("fadeSplashDuration", fadeSplashDuration);
  }
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Start() override;

 private:
  engine::Routine FadeSplash();
};

// Registers itself as the single instance; nothing else.
class MainManager : public engine::Component {
 public:
  static inline MainManager* Instance = nullptr;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
