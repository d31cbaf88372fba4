#pragma once
// The tappable place where the current quest is taken up. A tap walks the player to the quest's
// x; on arrival the quest's flags decide: the quest window, a dialogue, a trip home or to work,
// or the quest's completion. It also switches between the street, home and cafe views under a
// fade to black.

#include "core/WalkToPlace.h"
#include "engine/component.h"
#include "engine/gameobject.h"

struct Zemo_QuestData;

class Zemo_QuestPoint : public WalkToPlace {
 public:
  engine::Ref<engine::GameObject> questPosition;
  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> agahiCamera;
  engine::Ref<engine::GameObject> carsCamera;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("questPosition", questPosition);
    v.Field("stopDistance", stopDistance);
    v.Field("mainCamera", mainCamera);
    v.Field("agahiCamera", agahiCamera);
    v.Field("carsCamera", carsCamera);
  }
  void OnClick() override { isMoving = true; }

  // The street view shows instead of the home view (and the cafe's, when asked).
  void ShowStreetView(bool leaveCafe);
  // The quest's after-buy dialogue in the cafe, when the current quest is a cafe quest; its end
  // goes back to the street.
  void PlayCafeDialogue();

  engine::Routine StartDialogueBeforeGoToWork();
  engine::Routine StartDialogue();
  engine::Routine ChangeCameraToHome();
  engine::Routine ChangeCameraToMain();

 protected:
  // The walk goes to the current quest's x.
  std::optional<Leg> CurrentLeg() override;
  void OnStep(PlayerMovement& player, bool right) override;
  void OnArrival(PlayerMovement& player, float playerX) override;

 private:
  // The player faces right and the quest's characters left, or the other way round.
  void FaceEachOther(bool playerFacesRight);
  void Arrive();
  // A home quest's before-buy dialogue has ended: the fade to the home view, the home's music,
  // then its after-buy dialogue there.
  void GoHome();
  void BackToMain();
  void ResetBlackScreen();
  // Shows a view (home or cafe) when asked and plays the quest's after-buy dialogue there; its end
  // goes back to the street.
  void PlayAfterBuyIn(const engine::Ref<engine::GameObject>& view, Zemo_QuestData* quest, bool showView);
};
