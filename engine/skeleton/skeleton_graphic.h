#pragma once
// A skeleton on the on-screen layer (a portrait in a dialogue panel). Like SkeletonAnimation, but
// a widget: the front end draws it inside the object's RectTransform, scaled by `scale`
// (skeleton units to reference pixels) and tinted by `color`. Other code may swap the skeleton
// by name (SetSkeletonData) or rebuild it (Initialize).

#include <string>

#include "engine/skeleton/skeleton.h"
#include "engine/widgets.h"

namespace engine {

class SkeletonGraphic : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::Skeleton; }
  SkeletonAsset skeletonDataAsset;
  std::string startingAnimation;
  bool startingLoop = true;
  float timeScale = 1;
  float scale = 1;

  // A portrait does not take pointer hits unless a scene asks for it.
  SkeletonGraphic() { raycastTarget = false; }

  void Fields(FieldVisitor& v) override {
    Graphic::Fields(v);
    v.Field("skeletonDataAsset", skeletonDataAsset);
    v.Field("startingAnimation", startingAnimation);
    v.Field("startingLoop", startingLoop);
    v.Field("timeScale", timeScale);
    v.Field("scale", scale);
  }

  void Awake() override;
  void CheckContent(const std::function<void(const std::string&, const std::string&)>& report) override;
  void Start() override;
  void Update() override;

  // Builds the skeleton from `skeletonDataAsset` and plays `startingAnimation` on track 0. An
  // already built skeleton is kept unless `overwrite` (then it starts over).
  void Initialize(bool overwrite);
  // Switches to the skeleton `name` and starts it over. False, with nothing changed, when there
  // is no such skeleton (not logged: the caller decides); a broken file's problems are logged.
  bool SetSkeletonData(const std::string& name);
  // Drops the skeleton: the widget draws and plays nothing until another one is set.
  void ClearSkeleton();
  bool IsValid() const { return skeleton_.HasData(); }

  Skeleton& GetSkeleton() { return skeleton_; }
  const Skeleton& GetSkeleton() const { return skeleton_; }

 private:
  void Play();

  Skeleton skeleton_;
  std::string builtName_;
  bool built_ = false;
};

}  // namespace engine
