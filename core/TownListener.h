#pragma once
// The town as the story sees it. The story (and the street, the apprentice, the base's walks)
// tell the town what happened and ask it for the few things it owns, through this interface, the
// way a physics library reports contacts to a listener: the town controller (town/GameManager)
// implements it and registers itself while it exists, and nothing below the town names the
// controller. The town's own camera and work panel use it too.

#include <optional>

#include "engine/gameobject.h"
#include "engine/math.h"

class PlayerMovement;

class TownListener {
 public:
  // The town that is there, or null (the splash, the menu, the shop, a world without a town).
  static TownListener* Current() { return current_; }
  // The body the player steers right now when it has a body to move, or null (no town, no
  // player). Everything that reads the player's position, facing or walk asks this.
  static PlayerMovement* ActivePlayer();

  // The player: the body steered now (placed or not), the switch between the ordinary player
  // and the suitcase carrier (its own walk buttons shown, the other body leaves the street), and
  // letting go of both walk buttons.
  virtual PlayerMovement* SteeredPlayer() const = 0;
  virtual bool SteersSuitcaseCarrier() const = 0;
  virtual void UsePlayer(PlayerMovement* next) = 0;
  virtual void UseSuitcasePlayer() = 0;
  virtual void StopWalking() = 0;
  // How soon a second tap counts as a double tap (a run on the walk buttons).
  virtual float DoubleTapSeconds() const = 0;

  // The places a dialogue hides: the apprentice point, the promotion points with the work point,
  // the street delivery point; and as a dialogue's end leaves them at that quest index.
  virtual void ShowPlaces(bool apprentice, bool promotions, bool gameplay) = 0;
  virtual void HidePlaces(bool apprentice, bool promotions, bool gameplay) = 0;
  virtual void ShowPlacesAfterDialogue(int questIndex) = 0;
  // The taxi waiting in the street shows or goes.
  virtual void ShowTaxi(bool shown) = 0;
  // The story has just reached the delivery game: its tutorial, the game and the apprentice's
  // place show.
  virtual void OpenDeliveries() = 0;
  // The street's next delivery target is placed.
  virtual void PlaceNextDelivery() = 0;
  // The street delivery point, and the apprentice standing at his place (null when absent).
  virtual engine::GameObject* DeliveryPoint() const = 0;
  virtual engine::GameObject* Apprentice() const = 0;

  // The street camera: where its view begins and ends along the street, and placing it.
  struct ViewSpan {
    float left, right;
  };
  virtual std::optional<ViewSpan> View() const = 0;
  virtual void PlaceCamera(engine::Vec3 position) = 0;

  // The black screen: a fade to black and back, the fade of a purchase (whose follow-up the story
  // plays once it is black, Zemo_QuestManager::AfterPurchaseFade), and putting it away.
  virtual void FadeToBlack() = 0;
  virtual void FadeToBlackAfterPurchase() = 0;
  virtual void ResetBlackScreen() = 0;
  // The town is being left for another scene (the menu or the shop). Only the first way out asked
  // for runs: true for it, false for every later ask, so no second fade or load is queued.
  virtual bool BeginLeaving() = 0;
  // The click of a pressed button.
  virtual void PlayClick() = 0;

  // What happened: a quest was bought (its sound), a delivery was paid (the coin pop and its
  // sound; hidden again with the delivery's dialogue), the story has ended (the end splash), the
  // apprentice has earned coins (his panel with the amount, closed again), the player goes to the
  // shop's work.
  virtual void QuestBought() = 0;
  virtual void DeliveryPaid() = 0;
  virtual void HideCoinPop() = 0;
  virtual void ShowEndSplash() = 0;
  virtual void ShowApprenticeEarnings(int coins) = 0;
  virtual void HideApprenticeEarnings() = 0;
  virtual void GoToWork() = 0;

 protected:
  TownListener() = default;
  ~TownListener() = default;
  // The town controller registers itself as it wakes and leaves as it goes.
  void RegisterTown() { current_ = this; }
  void UnregisterTown() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline TownListener* current_ = nullptr;
};

// The story's dialogue player as the base sees it: whether a dialogue is playing now. The dialogue
// manager registers itself; a place walked to steps aside while one plays (core/WalkToPlace.h).
class DialoguePlayer {
 public:
  static bool Playing() { return current_ && current_->DialoguePlaying(); }
  virtual bool DialoguePlaying() const = 0;

 protected:
  DialoguePlayer() = default;
  ~DialoguePlayer() = default;
  void RegisterDialoguePlayer() { current_ = this; }
  void UnregisterDialoguePlayer() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline const DialoguePlayer* current_ = nullptr;
};
